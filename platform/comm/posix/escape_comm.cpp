// EscapeCommFunction (rules in platform/comm/comm.h): TIOCMBIS/TIOCMBIC for the modem
// lines, TIOCSBRK/TIOCCBRK for break, TCXONC for output flow.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/raw_tcp_port.h"
#include "platform/comm/posix/rfc2217_port.h"

namespace {

bool SetLine(int fd, unsigned long request, int line) {
    return ::ioctl(fd, request, &line) == 0;
}

}  // namespace

BOOL EscapeCommFunction(HANDLE handle, DWORD function) {
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    if (record->network) return posbench::comm::EscapeNetworkPort(*record, function);
    if (record->rawTcp) return posbench::comm::EscapeRawTcpPort(function);
    const int fd = record->fd;
    bool done = false;
    switch (function) {
        case SETRTS:
            done = SetLine(fd, TIOCMBIS, TIOCM_RTS);
            break;
        case CLRRTS:
            done = SetLine(fd, TIOCMBIC, TIOCM_RTS);
            break;
        case SETDTR:
            done = SetLine(fd, TIOCMBIS, TIOCM_DTR);
            break;
        case CLRDTR:
            done = SetLine(fd, TIOCMBIC, TIOCM_DTR);
            break;
        case SETBREAK:
            done = ::ioctl(fd, TIOCSBRK) == 0;
            break;
        case CLRBREAK:
            done = ::ioctl(fd, TIOCCBRK) == 0;
            break;
        case SETXOFF:
            done = ::ioctl(fd, TCXONC, TCOOFF) == 0;
            break;
        case SETXON:
            done = ::ioctl(fd, TCXONC, TCOON) == 0;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
    // A pseudo-terminal has no modem lines and answers ENOTTY.
    if (!done) posbench::comm::SetLastErrorFromErrno(errno);
    return done ? TRUE : FALSE;
}
