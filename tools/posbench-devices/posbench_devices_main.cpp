// posbench-devices: names serial devices for the tools (see devices_command.h).
#include <csignal>
#include <iostream>

#include "tools/posbench-devices/devices_command.h"

int main(int argc, char** argv) {
    // A reader that goes away (check ... | head) fails the write, which the commands
    // report, rather than ending the program before it has written its files.
    std::signal(SIGPIPE, SIG_IGN);
    return posbench::devices::RunDevicesCommand(std::vector<std::string>(argv + 1, argv + argc),
                                                std::cout, std::cerr);
}
