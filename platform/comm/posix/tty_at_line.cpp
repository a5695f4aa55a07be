/*
 * Opens a terminal, locks it, applies the wanted line settings and returns the descriptor still
 * open and locked. The lock comes before any change, so a line held by another flock user is left
 * as it was. Each failure after the open goes through one lambda that closes the descriptor.
 */
#include "platform/comm/tty_at_line.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/comm/posix/dcb_termios.h"
#include "platform/comm/posix/termios_io.h"

namespace posbench::comm {

TtyAtLine OpenTtyAtLine(const std::string& path, const DCB& dcb) {
    TtyAtLine result;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.failure = TtyAtLineFailure::kOpen;
        result.errorNumber = errno;
        return result;
    }
    // errno is passed as an argument, so it is read before close can overwrite it.
    auto fail = [&](TtyAtLineFailure failure, int errorNumber) {
        ::close(fd);
        result.failure = failure;
        result.errorNumber = errorNumber;
        return result;
    };
    if (!::isatty(fd)) return fail(TtyAtLineFailure::kNotATerminal, 0);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(TtyAtLineFailure::kHeld, errno);
    termios2 before{};
    termios2 wanted{};
    DWORD refusal = 0;
    if (!ReadTermios(fd, &before) || !DcbToTermios(dcb, before, &wanted, &refusal))
        return fail(TtyAtLineFailure::kLineRefused, 0);
    if (!ApplyTermios(fd, wanted)) return fail(TtyAtLineFailure::kLineFailed, errno);
    // Flushing after the new settings are in force also discards bytes received under the old
    // ones.
    FlushInput(fd);
    termios2 held{};
    result.framingKept =
        ReadTermios(fd, &held) && !DeviceTookSettings(wanted, held, false, &refusal);
    result.fd = fd;
    return result;
}

}  // namespace posbench::comm
