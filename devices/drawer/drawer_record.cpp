/*
 * Turns the command line into a drawer number and a local time into a log line, leaving the file
 * writing to both platforms' main programs.
 */
#include "devices/drawer/drawer_record.h"

#include <cstdio>

namespace posbench::drawer {

// Compares the exact text, so "01" or "1 " is refused.
std::optional<int> ParseDrawerArgument(const std::string& argument) {
    if (argument == "1") return 1;
    if (argument == "2") return 2;
    return std::nullopt;
}

std::optional<int> DrawerFromArguments(int argc, const char* const* argv) {
    // argc counts the program name too; argv[1] is read only when it is 2.
    const auto drawer = argc == 2 ? ParseDrawerArgument(argv[1]) : std::nullopt;
    if (!drawer)
        std::fprintf(stderr, "drovak: expected the drawer number 1 or 2, as the only argument\n");
    return drawer;
}

std::string DrawerOpenedLine(const std::tm& localTime, int drawer) {
    char line[80];
    // tm_year counts from 1900 and tm_mon from 0: 126 and 11 give 2026-12.
    std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d:%02d drawer %d opened\n",
                  localTime.tm_year + 1900, localTime.tm_mon + 1, localTime.tm_mday,
                  localTime.tm_hour, localTime.tm_min, localTime.tm_sec, drawer);
    return line;
}

}  // namespace posbench::drawer
