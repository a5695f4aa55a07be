#include "platform/comm/posix/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace posbench::comm {
namespace {

constexpr char kDefaultLockDir[] = "/var/lock";

// The lock files this process made, so that a lock naming our own PID tells a line we
// hold apart from a lock left behind by an earlier process that had the same PID.
std::mutex g_ownedLock;
std::set<std::string>& Owned() {
    static auto* owned = new std::set<std::string>;
    return *owned;
}

bool IsOwned(const std::string& path) {
    std::lock_guard<std::mutex> guard(g_ownedLock);
    return Owned().count(path) != 0;
}

void SetOwned(const std::string& path, bool owned) {
    std::lock_guard<std::mutex> guard(g_ownedLock);
    if (owned) {
        Owned().insert(path);
    } else {
        Owned().erase(path);
    }
}

// The PID a lock file names, 0 when it names none we can read; nothing when there is
// no such file. Never follows a symbolic link.
std::optional<pid_t> LockOwner(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        return 0;
    }
    char text[32] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    const char* at = text;
    while (*at == ' ') ++at;
    char* end = nullptr;
    const long pid = std::strtol(at, &end, 10);
    if (end == at || pid <= 0 || pid > INT_MAX || (*end != '\n' && *end != '\0')) return 0;
    return static_cast<pid_t>(pid);
}

bool IsAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Creates the lock file for this process; false with errno when it cannot.
bool CreateLockFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
    const bool written = ::write(fd, text, static_cast<size_t>(length)) == length;
    const int error = errno;
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        errno = error == 0 ? EIO : error;
    }
    return written;
}

}  // namespace

std::string UucpLockDir() {
    const char* dir = std::getenv("POSBENCH_LOCK_DIR");
    return dir != nullptr && *dir != '\0' ? dir : kDefaultLockDir;
}

std::string UucpLockFileName(const std::string& devicePath) {
    std::string name = devicePath;
    if (name.rfind("/dev/", 0) == 0) {
        name.erase(0, 5);
    } else {
        while (!name.empty() && name.front() == '/') name.erase(0, 1);
    }
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return "LCK.." + name;
}

UucpLock::Result UucpLock::Acquire(const std::string& devicePath, UucpLock* lock) {
    char* real = ::realpath(devicePath.c_str(), nullptr);
    if (real == nullptr) return Result::kNotLockable;
    const std::string path = UucpLockDir() + "/" + UucpLockFileName(real);
    std::free(real);
    // A stale lock removed here can be taken by another process before we create ours:
    // then the next round sees that one.
    for (int round = 0; round < 3; ++round) {
        if (CreateLockFile(path)) {
            SetOwned(path, true);
            lock->Release();
            lock->m_path = path;
            return Result::kLocked;
        }
        const bool exists = errno == EEXIST;
        const std::optional<pid_t> owner = LockOwner(path);
        if (!owner) {
            if (exists) continue;  // removed meanwhile
            return Result::kNotLockable;
        }
        if (*owner == 0) return Result::kHeld;
        if (*owner == ::getpid()) {
            if (IsOwned(path)) return Result::kHeld;
        } else if (IsAlive(*owner)) {
            return Result::kHeld;
        }
        // The process that made the lock is gone (or was an earlier one with our PID).
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Result::kNotLockable;
    }
    return Result::kHeld;
}

UucpLock::UucpLock(UucpLock&& other) noexcept : m_path(std::exchange(other.m_path, {})) {}

UucpLock& UucpLock::operator=(UucpLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_path = std::exchange(other.m_path, {});
    }
    return *this;
}

UucpLock::~UucpLock() {
    Release();
}

void UucpLock::Release() {
    if (m_path.empty()) return;
    if (LockOwner(m_path) == ::getpid()) ::unlink(m_path.c_str());
    SetOwned(m_path, false);
    m_path.clear();
}

}  // namespace posbench::comm
