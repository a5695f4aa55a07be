#include "platform/comm/posix/port_holders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace posbench::comm {
namespace {

bool IsProcessId(const char* name, pid_t* pid) {
    char* end = nullptr;
    const long value = std::strtol(name, &end, 10);
    if (end == name || *end != '\0' || value <= 0) return false;
    *pid = static_cast<pid_t>(value);
    return true;
}

// One process's descriptor table: unreadable (another user's process, or one that just
// ended) counts as not holding the device.
bool HasDeviceOpen(const std::string& fdDir, dev_t device) {
    const int dirFd = ::open(fdDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    DIR* descriptors = ::fdopendir(dirFd);
    if (descriptors == nullptr) {
        ::close(dirFd);
        return false;
    }
    bool found = false;
    while (!found) {
        const dirent* entry = ::readdir(descriptors);
        if (entry == nullptr) break;
        if (entry->d_name[0] == '.') continue;
        struct stat info {};
        // The entry is a link to what the descriptor has open; stat follows it.
        found = ::fstatat(dirFd, entry->d_name, &info, 0) == 0 && S_ISCHR(info.st_mode) &&
                info.st_rdev == device;
    }
    ::closedir(descriptors);
    return found;
}

}  // namespace

bool OpenedByAnotherProcess(dev_t device) {
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr) return false;
    // Our own descriptors do not count: a second open in this process is refused by the
    // lock that the first one holds.
    const pid_t self = ::getpid();
    bool found = false;
    while (!found) {
        const dirent* entry = ::readdir(processes);
        if (entry == nullptr) break;
        pid_t pid = 0;
        if (!IsProcessId(entry->d_name, &pid) || pid == self) continue;
        found = HasDeviceOpen(std::string("/proc/") + entry->d_name + "/fd", device);
    }
    ::closedir(processes);
    return found;
}

bool ClaimDevice(const std::string& path, dev_t device, UucpLock* lock) {
    if (OpenedByAnotherProcess(device)) return false;
    return UucpLock::Acquire(path, lock) != UucpLock::Result::kHeld;
}

}  // namespace posbench::comm
