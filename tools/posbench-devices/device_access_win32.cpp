// Windows keeps no rights on a serial port that a user could fix by joining a group:
// a port that refuses an open is held by another program.
#include "tools/posbench-devices/device_access.h"

namespace posbench::devices {

std::optional<std::string> AccessProblem(const std::string&) {
    return std::nullopt;
}

}  // namespace posbench::devices
