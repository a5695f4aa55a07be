#pragma once
// posbench-devices COMMAND ...: the device namespace as a user manages it.
//   list               every name, its target, automatic or explicit, present now
//   add NAME TARGET    a name for a device, e.g. COM5 for /dev/serial/by-id/usb-...
//   remove NAME        takes an explicit name away
//   which NAME         the device node the tools open for NAME
//   check KIND:NAME... whether scales and printers answer (check_command.h)
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace posbench::devices {

extern const char* const kDevicesUsage;

// Runs one command; what it says goes to out, errors to err. The exit code: 0 done,
// 1 refused or not found, 2 a wrong command line.
int RunDevicesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// list, its last column for each present name being describe(target), "" for none (the
// command itself reads sysfs: comm::DescribeDeviceNode).
int RunListCommand(std::ostream& out,
                   const std::function<std::string(const std::string& target)>& describe);

}  // namespace posbench::devices
