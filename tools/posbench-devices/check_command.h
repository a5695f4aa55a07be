#pragma once
// posbench-devices check [options] [KIND:NAME ...]: checks scales and printers at once
// and tells which work. Exit code 0 when every device passed, 1 when any failed (or the
// metrics or the report could not be written), 2 for a wrong command line. When a worker
// is still inside a device at the end, the process ends there, once everything is
// written: the code is then never returned.
#include <iosfwd>
#include <string>
#include <vector>

namespace posbench::devices {

extern const char* const kCheckUsage;

// args are the words after "check".
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace posbench::devices
