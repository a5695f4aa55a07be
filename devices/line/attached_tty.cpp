/*
 * Opens an existing terminal through OpenTtyAtLine, turns each kind of failure into a readable
 * reason, and owns the descriptor until Close, Release or the destructor. A successful Open also
 * raises DTR and RTS and records what the terminal kept or lacks. SetRts acts on the open
 * descriptor, so it belongs between Open and Close.
 */
#include "devices/line/attached_tty.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "platform/comm/tty_at_line.h"

namespace posbench::line {
namespace {

bool Fail(const std::string& what, std::string* error) {
    if (error != nullptr) *error = what;
    return false;
}

}  // namespace

AttachedTty::~AttachedTty() {
    Close();
}

bool AttachedTty::Open(const std::string& path, const LineSettings& line, std::string* error) {
    using posbench::comm::TtyAtLineFailure;
    // Gives up an earlier descriptor first. If the new attempt fails, m_fd stays -1 while the path
    // and notes keep their earlier values.
    Close();
    const posbench::comm::TtyAtLine opened = posbench::comm::OpenTtyAtLine(path, ToDcb(line));
    m_notATerminal = opened.failure == TtyAtLineFailure::kNotATerminal;
    switch (opened.failure) {
        case TtyAtLineFailure::kNone:
            break;
        case TtyAtLineFailure::kOpen:
            return Fail(path + ": " + std::strerror(opened.errorNumber), error);
        case TtyAtLineFailure::kNotATerminal:
            return Fail(path + " is not a terminal", error);
        case TtyAtLineFailure::kHeld:
            return Fail(path + " is in use by another program", error);
        case TtyAtLineFailure::kLineRefused:
            return Fail(path + ": cannot hold the line " + Describe(line), error);
        case TtyAtLineFailure::kLineFailed:
            return Fail(
                path + ": the line " + Describe(line) + ": " + std::strerror(opened.errorNumber),
                error);
    }
    m_fd = opened.fd;
    m_path = path;
    m_notes = "line " + Describe(line);
    if (opened.framingKept)
        m_notes += " asked, the terminal keeps its own framing (a pseudo-terminal has none)";
    int lines = TIOCM_DTR | TIOCM_RTS;
    // TIOCMBIS raises just the named bits. A failure is noted rather than returned, so a terminal
    // without modem lines still serves.
    if (::ioctl(m_fd, TIOCMBIS, &lines) != 0) m_notes += "; no modem lines";
    return true;
}

void AttachedTty::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

int AttachedTty::Release() {
    const int fd = m_fd;
    // With -1 left here, the destructor's Close does not close the descriptor the caller now owns.
    m_fd = -1;
    return fd;
}

bool AttachedTty::SetRts(bool raised) {
    int rts = TIOCM_RTS;
    return ::ioctl(m_fd, raised ? TIOCMBIS : TIOCMBIC, &rts) == 0;
}

std::string HungUpMessage(const std::string& path) {
    return path + " " + kHungUp;
}

}  // namespace posbench::line
