// The sample cash-drawer program built for Windows: "drovak.exe 1" or "drovak.exe 2"
// records the drawer in drawer.log in the working directory and, when
// %POSBENCH_DRAWER_LOG% names a file, in that file too. Only the standard library.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "devices/drawer/drawer_record.h"

namespace {

// The whole line in one write to a file opened for appending.
bool AppendLine(const char* path, const std::string& line) {
    std::FILE* file = std::fopen(path, "ab");
    if (file == nullptr) {
        std::fprintf(stderr, "drovak: cannot open %s\n", path);
        return false;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) std::fprintf(stderr, "drovak: cannot write %s\n", path);
    return written && closed;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace posbench::drawer;
    const auto drawer = DrawerFromArguments(argc, argv);
    if (!drawer) return kExitUsage;
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    const std::string line = DrawerOpenedLine(local, *drawer);

    bool ok = AppendLine("drawer.log", line);
    const char* extra = std::getenv("POSBENCH_DRAWER_LOG");
    std::error_code error;
    // The same file named twice gets the line once.
    if (extra != nullptr && *extra != '\0' &&
        !(ok && std::filesystem::equivalent(extra, "drawer.log", error))) {
        ok = AppendLine(extra, line) && ok;
    }
    return ok ? 0 : kExitWriteFailed;
}
