/*
 * Resolves the link /proc/self/exe and cuts the path at its last slash.
 */
#include "platform/sound/posix/program_directory.h"

#include <unistd.h>

#include <climits>

namespace posbench::sound {

std::string ProgramDirectory() {
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the returned length bounds the string.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    const std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    // "/tool" gives "/", since empty means unknown.
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace posbench::sound
