#pragma once
// What the sample drawer program understands and the line it records for an opened drawer.
#include <ctime>
#include <optional>
#include <string>

namespace posbench::drawer {

// What the program exits with when it could not record the drawer, and for arguments
// that name none.
constexpr int kExitWriteFailed = 1;
constexpr int kExitUsage = 2;

// The drawer number for the one argument "1" or "2"; anything else is refused.
std::optional<int> ParseDrawerArgument(const std::string& argument);

// The drawer the program's arguments name: exactly one, "1" or "2". Otherwise writes the
// usage line to standard error and gives nothing.
std::optional<int> DrawerFromArguments(int argc, const char* const* argv);

// "2026-12-31 08:12:03 drawer 1 opened\n", in local time.
std::string DrawerOpenedLine(const std::tm& localTime, int drawer);

}  // namespace posbench::drawer
