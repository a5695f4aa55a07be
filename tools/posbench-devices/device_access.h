#pragma once
// Whether the user may open a device, told without opening it, and the usual fix when
// not.
#include <optional>
#include <string>

namespace posbench::devices {

// What keeps the user from opening node for reading and writing, with the fix, or
// nothing when it may be opened (or is not there to tell).
std::optional<std::string> AccessProblem(const std::string& node);

// The advice for a device the user may not open: join the group that owns it.
std::string PermissionAdvice(const std::string& node);

}  // namespace posbench::devices
