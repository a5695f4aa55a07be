#include "devices/line/attached_tty.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/comm/posix/dcb_termios.h"
#include "platform/comm/posix/termios_io.h"

namespace posbench::line {
namespace {

// The device's line in the tools' own terms, so the terminal is set by the same
// conversion the tools use on their side of the cable.
DCB DcbOf(const LineSettings& line) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.fBinary = 1;
    dcb.BaudRate = line.baud;
    dcb.ByteSize = static_cast<BYTE>(line.dataBits);
    dcb.Parity = static_cast<BYTE>(line.parity);  // the same order as the DCB codes
    dcb.StopBits = line.stopBits == StopBits::One          ? ONESTOPBIT
                   : line.stopBits == StopBits::OneAndHalf ? ONE5STOPBITS
                                                           : TWOSTOPBITS;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (line.flow == Flow::RtsCts) {
        dcb.fOutxCtsFlow = 1;
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    }
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    if (line.flow == Flow::XonXoff) dcb.fOutX = dcb.fInX = 1;
    return dcb;
}

bool Fail(const std::string& what, std::string* error) {
    if (error != nullptr) *error = what;
    return false;
}

}  // namespace

AttachedTty::~AttachedTty() {
    Close();
}

bool AttachedTty::Open(const std::string& path, const LineSettings& line, std::string* error) {
    Close();
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) return Fail(path + ": " + std::strerror(errno), error);
    m_path = path;
    if (!::isatty(m_fd)) {
        Close();
        return Fail(path + " is not a terminal", error);
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        Close();
        return Fail(path + " is in use by another program", error);
    }
    termios2 before{};
    termios2 wanted{};
    DWORD refusal = 0;
    if (!posbench::comm::ReadTermios(m_fd, &before) ||
        !posbench::comm::DcbToTermios(DcbOf(line), before, &wanted, &refusal)) {
        Close();
        return Fail(path + ": cannot hold the line " + Describe(line), error);
    }
    if (!posbench::comm::ApplyTermios(m_fd, wanted)) {
        const int why = errno;
        Close();
        return Fail(path + ": the line " + Describe(line) + ": " + std::strerror(why), error);
    }
    posbench::comm::FlushInput(m_fd);
    termios2 held{};
    m_notes = "line " + Describe(line);
    if (posbench::comm::ReadTermios(m_fd, &held) &&
        !posbench::comm::DeviceTookSettings(wanted, held, false, &refusal)) {
        m_notes += " asked, the terminal keeps its own framing (a pseudo-terminal has none)";
    }
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(m_fd, TIOCMBIS, &lines) != 0) m_notes += "; no modem lines";
    return true;
}

void AttachedTty::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

int AttachedTty::Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool AttachedTty::SetRts(bool raised) {
    int rts = TIOCM_RTS;
    return ::ioctl(m_fd, raised ? TIOCMBIS : TIOCMBIC, &rts) == 0;
}

std::string HungUpMessage(const std::string& path) {
    return path + " hung up (adapter pulled out, or the other end closed): ending";
}

}  // namespace posbench::line
