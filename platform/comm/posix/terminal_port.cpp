#include "platform/comm/posix/terminal_port.h"

#include <asm/termbits.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/dcb_termios.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/termios_io.h"

namespace posbench::comm {
namespace {

bool SetLine(int fd, unsigned long request, int line) {
    return ::ioctl(fd, request, &line) == 0;
}

BOOL PutBack(int fd, const termios2& before, int error) {
    ApplyTermios(fd, before);
    SetLastErrorFromErrno(error);
    return FALSE;
}

}  // namespace

BOOL TerminalPort::GetState(CommHandle& handle, DCB* dcb) {
    termios2 settings{};
    if (!ReadTermios(handle.fd, &settings)) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    *dcb = DcbFromTermios(settings, handle.record);
    return TRUE;
}

BOOL TerminalPort::SetState(CommHandle& handle, const DCB& dcb) {
    termios2 before{};
    if (!ReadTermios(handle.fd, &before)) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    termios2 wanted{};
    DWORD refusal = ERROR_SUCCESS;
    if (!DcbToTermios(dcb, before, &wanted, &refusal)) {
        SetLastError(refusal);
        return FALSE;
    }
    // The driver may quietly keep part of what it was given: only a read-back tells.
    termios2 held{};
    if (!ApplyTermios(handle.fd, wanted)) return PutBack(handle.fd, before, errno);
    if (!ReadTermios(handle.fd, &held)) return PutBack(handle.fd, before, errno);
    if (!DeviceTookSettings(wanted, held, m_pseudoTerminal, &refusal)) {
        ApplyTermios(handle.fd, before);
        SetLastError(refusal);
        return FALSE;
    }
    handle.record = dcb;
    return TRUE;
}

BOOL TerminalPort::Escape(CommHandle& handle, DWORD function) {
    const int fd = handle.fd;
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
    if (!done) SetLastErrorFromErrno(errno);
    return done ? TRUE : FALSE;
}

void TerminalPort::Close(CommHandle& handle) {
    // The lock file goes first: a pseudo-terminal's number can be reused as soon as the
    // descriptor closes, and its next user must not find our lock.
    m_uucpLock.Release();
    if (handle.fd < 0) return;
    // A pseudo-terminal keeps its exclusive mode after the last close while its master
    // is open, which would refuse the next opener.
    if (m_exclusive) ::ioctl(handle.fd, TIOCNXCL);
    // What a timed-out write left queued is dropped: a UART driver's close otherwise
    // waits up to 30 s for a peer that holds the line (a printer that is off). Not on
    // a pseudo-terminal, where that would drop what the other end has yet to read.
    if (!m_pseudoTerminal) ::ioctl(handle.fd, TCFLSH, TCOFLUSH);
    ::flock(handle.fd, LOCK_UN);
}

}  // namespace posbench::comm
