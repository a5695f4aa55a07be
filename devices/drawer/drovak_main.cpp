// The sample cash-drawer program: "drovak.exe 1" or "drovak.exe 2" opens that drawer,
// which here means recording it in drawer.log in the working directory and, when
// $POSBENCH_DRAWER_LOG names a file, in that file too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "devices/drawer/drawer_record.h"

namespace {

// Appends the whole line in one write, so that two drawers opened at once never mix.
bool AppendLine(const char* path, const std::string& line, struct stat* written) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "drovak: cannot open %s: %s\n", path, std::strerror(errno));
        return false;
    }
    const ssize_t count = write(fd, line.data(), line.size());
    const int writeError = errno;
    if (written != nullptr) fstat(fd, written);
    const bool closed = close(fd) == 0;
    if (count != static_cast<ssize_t>(line.size()) || !closed) {
        std::fprintf(stderr, "drovak: cannot write %s: %s\n", path,
                     std::strerror(count < 0 ? writeError : EIO));
        return false;
    }
    return true;
}

bool SameFile(const char* path, const struct stat& other) {
    struct stat info {};
    return stat(path, &info) == 0 && info.st_dev == other.st_dev && info.st_ino == other.st_ino;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace posbench::drawer;
    const auto drawer = DrawerFromArguments(argc, argv);
    if (!drawer) return kExitUsage;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string line = DrawerOpenedLine(local, *drawer);

    struct stat own {};
    bool ok = AppendLine("drawer.log", line, &own);
    const char* extra = std::getenv("POSBENCH_DRAWER_LOG");
    // The same file named twice gets the line once.
    if (extra != nullptr && *extra != '\0' && !(ok && SameFile(extra, own))) {
        ok = AppendLine(extra, line, nullptr) && ok;
    }
    return ok ? 0 : kExitWriteFailed;
}
