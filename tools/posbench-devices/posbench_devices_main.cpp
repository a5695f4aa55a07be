// posbench-devices: names serial devices for the tools (see devices_command.h).
#include <iostream>

#include "tools/posbench-devices/devices_command.h"

int main(int argc, char** argv) {
    return posbench::devices::RunDevicesCommand(std::vector<std::string>(argv + 1, argv + argc),
                                                std::cout, std::cerr);
}
