#pragma once
// posbench-devices on Windows: only check. The system names its own ports (COM1,
// LPT1), so the commands that manage the device names of the Linux build are not
// offered.
#include <iosfwd>
#include <string>
#include <vector>

namespace posbench::devices {

extern const char* const kWindowsUsage;

// Runs one command as RunDevicesCommand does (devices_command.h), with the same exit
// codes: 0 done, 1 a device failed, 2 a wrong command line or a command not offered.
int RunWindowsDevicesCommand(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err);

}  // namespace posbench::devices
