#pragma once
// posbench-devices check [options] [KIND:NAME ...]: checks scales and printers at once
// and tells which work. Exit code 0 when every device passed, 1 when any failed (or the
// metrics could not be written), 2 for a wrong command line.
#include <iosfwd>
#include <string>
#include <vector>

namespace posbench::devices {

extern const char* const kCheckUsage;

// args are the words after "check".
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace posbench::devices
