// The metrics file on Windows: written beside its place under a name the collector
// does not read (it reads only names ending in .prom), then moved over the old file in
// one step, so the collector never reads it half done.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "tools/posbench-devices/atomic_file.h"

namespace posbench::devices {

namespace {

// A new file of our own beside path: its descriptor, or -1 with errno set.
int CreateBeside(const std::string& path, std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + "." + std::to_string(random() % 1000000000u);
        const int fd =
            ::_open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    std::string temporary;
    const int fd = CreateBeside(path, temporary);
    if (fd < 0) {
        error = "cannot write beside " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const int n =
            ::_write(fd, text.data() + written,
                     static_cast<unsigned>(std::min<std::size_t>(text.size() - written, 1u << 20)));
        if (n <= 0) {
            error = "cannot write " + temporary + ": " + std::strerror(errno);
            ::_close(fd);
            ::_unlink(temporary.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool flushed = ::_commit(fd) == 0;
    if (::_close(fd) != 0 || !flushed) {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        ::_unlink(temporary.c_str());
        return false;
    }
    std::error_code failed;
    std::filesystem::rename(temporary, path, failed);
    if (failed) {
        error = "cannot rename " + temporary + " to " + path + ": " + failed.message();
        ::_unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace posbench::devices
