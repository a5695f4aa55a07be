// Opening a local serial line: the node is opened non-blocking, locked, checked for
// other users and set raw before anything else changes the line.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/timerfd.h>

#include <cerrno>
#include <memory>

#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/dcb_termios.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/port_holders.h"
#include "platform/comm/posix/terminal_port.h"
#include "platform/comm/posix/termios_io.h"

namespace posbench::comm {
namespace {

// Unix98 pseudo-terminal slaves use majors 136 to 143, the old BSD ones major 3.
bool IsPseudoTerminal(const struct stat& info) {
    const unsigned number = major(info.st_rdev);
    return (number >= 136 && number <= 143) || number == 3;
}

bool Fail(int error) {
    SetLastErrorFromErrno(error);
    return false;
}

bool FailWith(DWORD code, int error) {
    SetLastErrorWithErrno(code, error);
    return false;
}

}  // namespace

bool OpenTerminalPort(CommHandle& handle, const std::string& path) {
    int mode = O_RDONLY;
    if (handle.canWrite) mode = handle.canRead ? O_RDWR : O_WRONLY;
    handle.fd = ::open(path.c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle.fd < 0) return Fail(errno);

    struct stat info {};
    if (::fstat(handle.fd, &info) != 0) return Fail(errno);
    if (!S_ISCHR(info.st_mode)) return FailWith(ERROR_FILE_NOT_FOUND, ENODEV);
    auto port = std::make_unique<TerminalPort>(IsPseudoTerminal(info));
    TerminalPort& terminal = *port;
    handle.transport = std::move(port);

    // The lock refuses a second opener even as root, where TIOCEXCL does not.
    if (::flock(handle.fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        return error == EWOULDBLOCK ? FailWith(ERROR_ACCESS_DENIED, EBUSY) : Fail(error);
    }
    termios2 settings{};
    if (!ReadTermios(handle.fd, &settings)) {
        return errno == ENOTTY ? FailWith(ERROR_FILE_NOT_FOUND, ENODEV) : Fail(errno);
    }
    // Programs that take no flock are seen through their descriptors and lock files;
    // nothing has changed the line yet.
    if (!ClaimDevice(path, info.st_rdev, &terminal.Lock())) {
        return FailWith(ERROR_ACCESS_DENIED, EBUSY);
    }
    if (::ioctl(handle.fd, TIOCEXCL) != 0) return Fail(errno);
    terminal.SetExclusive();
    if (!ApplyTermios(handle.fd, RawMode(settings))) return Fail(errno);
    FlushInput(handle.fd);

    handle.timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (handle.timer < 0) return Fail(errno);
    return true;
}

}  // namespace posbench::comm
