// posbench-devices.exe: checks scales and printers (see devices_command_win32.h).
#include <iostream>

#include "tools/posbench-devices/devices_command_win32.h"

int main(int argc, char** argv) {
    return posbench::devices::RunWindowsDevicesCommand(
        std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
