#pragma once
// The guest's side of the driver tier: asks the host (tests/kernel/driver_tier.py) for
// what only it can do, through the console. A request is one line on standard output,
// "@@posbench ID COMMAND", and the host answers "@@ok ID TEXT" or "@@fail ID TEXT" on
// standard input. The host keeps the time limits; a host that never answers ends the
// whole run there.
#include <string>

namespace posbench::kernel {

struct HostAnswer {
    bool ok = false;
    std::string text;
};

HostAnswer AskHost(const std::string& command);

}  // namespace posbench::kernel
