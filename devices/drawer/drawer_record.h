#pragma once
// What the sample drawer program understands and the line it records for an opened drawer.
#include <ctime>
#include <optional>
#include <string>

namespace posbench::drawer {

// The drawer number for the one argument "1" or "2"; anything else is refused.
std::optional<int> ParseDrawerArgument(const std::string& argument);

// "2026-12-31 08:12:03 drawer 1 opened\n", in local time.
std::string DrawerOpenedLine(const std::tm& localTime, int drawer);

}  // namespace posbench::drawer
