#include "platform/comm/win32/socket_port.h"

#include <winsock2.h>

#include <algorithm>

#include "platform/base/win32/windows_api.h"

namespace posbench::comm::win32 {
namespace {

using Milliseconds = std::chrono::milliseconds;

// With no line behind the socket, a fresh port reports the settings of a fresh serial
// port.
constexpr uint32_t kFreshBaudRate = 9600;
constexpr uint8_t kFreshByteSize = 8;
// A printer's own buffer holds a few kilobytes; a larger send buffer would only hide,
// until the time-out, that it stopped reading.
constexpr int kSendBufferBytes = 4096;

thread_local uint32_t t_causeCode = 0;
thread_local int t_causeError = 0;

bool PeerGoneError(int error) {
    return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAENETRESET ||
           error == WSAESHUTDOWN || error == WSAENOTCONN;
}

// When the read's time-outs end it: the total deadline (none when both totals are 0),
// the interval (restarted by each byte, none before the first), and whether the first
// byte alone ends it.
struct ReadLimits {
    bool total = false;
    NetworkClock::time_point totalAt;
    bool interval = false;
    Milliseconds intervalLength{0};
    bool atOnce = false;     // return with what is there, possibly nothing
    bool firstByte = false;  // return as soon as any byte is there
};

ReadLimits LimitsOf(const COMMTIMEOUTS& t, uint32_t count, NetworkClock::time_point start) {
    ReadLimits limits;
    const bool intervalMax = t.ReadIntervalTimeout == MAXDWORD;
    if (intervalMax && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0) {
        limits.atOnce = true;
        return limits;
    }
    if (intervalMax && t.ReadTotalTimeoutMultiplier == MAXDWORD && t.ReadTotalTimeoutConstant > 0 &&
        t.ReadTotalTimeoutConstant < MAXDWORD) {
        limits.firstByte = true;
        limits.total = true;
        limits.totalAt = start + Milliseconds(t.ReadTotalTimeoutConstant);
        return limits;
    }
    if (t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0) {
        const uint64_t total = static_cast<uint64_t>(t.ReadTotalTimeoutMultiplier) * count +
                               t.ReadTotalTimeoutConstant;
        limits.total = true;
        limits.totalAt = start + Milliseconds(static_cast<int64_t>(total));
    }
    if (t.ReadIntervalTimeout != 0 && !intervalMax) {
        limits.interval = true;
        limits.intervalLength = Milliseconds(t.ReadIntervalTimeout);
    }
    return limits;
}

}  // namespace

void SetNetworkError(uint32_t code, int socketError) {
    t_causeCode = code;
    t_causeError = socketError;
    ::SetLastError(code);
}

int NetworkErrorBehind(uint32_t code) {
    return t_causeCode == code && t_causeError != 0 ? t_causeError : 0;
}

SocketPort::SocketPort(std::uintptr_t socket) : m_socket(socket), m_timeouts{} {
    m_record.BaudRate = kFreshBaudRate;
    m_record.ByteSize = kFreshByteSize;
    m_record.fBinary = 1;
    m_record.fDtrControl = DTR_CONTROL_ENABLE;
    m_record.fRtsControl = RTS_CONTROL_ENABLE;
    m_record.XonLim = 2048;
    m_record.XoffLim = 512;
    ::setsockopt(m_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&kSendBufferBytes),
                 sizeof kSendBufferBytes);
}

SocketPort::~SocketPort() {
    Close();
}

void SocketPort::Close() {
    if (m_socket == INVALID_SOCKET) return;
    if (m_unsent) {
        // A zero linger time makes closesocket reset the connection and drop the queue.
        linger drop{1, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&drop),
                     sizeof drop);
    }
    ::closesocket(m_socket);
    m_socket = INVALID_SOCKET;
}

SocketWait SocketPort::WaitFor(bool forWriting, NetworkClock::time_point deadline,
                               bool forever) const {
    for (;;) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_socket, &set);
        fd_set failed = set;
        timeval wait{};
        if (!forever) {
            const auto left =
                std::chrono::ceil<std::chrono::microseconds>(deadline - NetworkClock::now());
            if (left.count() <= 0) return SocketWait::kTimedOut;
            wait.tv_sec = static_cast<long>(left.count() / 1000000);
            wait.tv_usec = static_cast<long>(left.count() % 1000000);
        }
        const int n = ::select(0, forWriting ? nullptr : &set, forWriting ? &set : nullptr, &failed,
                               forever ? nullptr : &wait);
        if (n < 0) {
            SetNetworkError(ERROR_GEN_FAILURE, ::WSAGetLastError());
            return SocketWait::kFailed;
        }
        if (n > 0) return SocketWait::kReady;
    }
}

int SocketPort::ReceiveInto(std::uint8_t* out, std::size_t room) {
    const int n = ::recv(m_socket, reinterpret_cast<char*>(out), static_cast<int>(room), 0);
    if (n > 0) return n;
    if (n == 0) return -1;
    const int error = ::WSAGetLastError();
    if (error == WSAEWOULDBLOCK) return 0;
    if (PeerGoneError(error)) return -1;
    SetNetworkError(ERROR_IO_DEVICE, error);
    return -2;
}

int SocketPort::ReceiveRaw(std::vector<std::uint8_t>& out) {
    std::uint8_t chunk[4096];
    const int n = ReceiveInto(chunk, sizeof chunk);
    if (n > 0) out.insert(out.end(), chunk, chunk + n);
    return n;
}

int SocketPort::TakeInput(std::uint8_t* out, std::size_t room) {
    return ReceiveInto(out, room);
}

int32_t SocketPort::Read(void* buffer, uint32_t count, uint32_t* read) {
    if (read != nullptr) *read = 0;
    if (count == 0) return TRUE;
    if (buffer == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    const ReadLimits limits = LimitsOf(m_timeouts, count, NetworkClock::now());
    uint32_t got = 0;
    NetworkClock::time_point lastByte{};
    for (;;) {
        if (!m_peerGone) {
            const int n = TakeInput(out + got, count - got);
            if (n == -2) {
                if (read != nullptr) *read = got;
                return FALSE;
            }
            if (n == -1) m_peerGone = true;
            if (n > 0) {
                got += static_cast<uint32_t>(n);
                lastByte = NetworkClock::now();
                if (read != nullptr) *read = got;
            }
        }
        // A hang-up ends the read with what came.
        if (got == count || m_peerGone || limits.atOnce || (limits.firstByte && got > 0))
            return TRUE;
        bool forever = true;
        NetworkClock::time_point until{};
        if (limits.total) {
            until = limits.totalAt;
            forever = false;
        }
        if (limits.interval && got > 0) {
            const auto intervalAt = lastByte + limits.intervalLength;
            until = forever ? intervalAt : std::min(until, intervalAt);
            forever = false;
        }
        const SocketWait waited = WaitFor(false, until, forever);
        if (waited == SocketWait::kFailed) return FALSE;
        if (waited == SocketWait::kTimedOut) {
            // Bytes that came just as the time-out passed are still taken.
            const int n = m_peerGone ? 0 : TakeInput(out + got, count - got);
            if (n > 0) got += static_cast<uint32_t>(n);
            if (n == -1) m_peerGone = true;
            if (read != nullptr) *read = got;
            return TRUE;
        }
    }
}

std::vector<std::uint8_t> SocketPort::Encode(const std::uint8_t* data, std::size_t count) {
    return std::vector<std::uint8_t>(data, data + count);
}

int32_t SocketPort::SendTimed(const std::uint8_t* bytes, std::size_t count, uint32_t* sent) {
    *sent = 0;
    const uint64_t total = static_cast<uint64_t>(m_timeouts.WriteTotalTimeoutMultiplier) * count +
                           m_timeouts.WriteTotalTimeoutConstant;
    const bool forever = total == 0;
    const auto deadline = NetworkClock::now() + Milliseconds(static_cast<int64_t>(total));
    while (*sent < count) {
        const int n = ::send(m_socket, reinterpret_cast<const char*>(bytes + *sent),
                             static_cast<int>(std::min<std::size_t>(count - *sent, 1 << 20)), 0);
        if (n > 0) {
            *sent += static_cast<uint32_t>(n);
            continue;
        }
        const int error = ::WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            m_unsent = true;
            SetNetworkError(PeerGoneError(error) ? ERROR_DEVICE_NOT_CONNECTED : ERROR_IO_DEVICE,
                            error);
            return FALSE;
        }
        const SocketWait waited = WaitFor(true, deadline, forever);
        if (waited == SocketWait::kFailed) {
            m_unsent = true;
            return FALSE;
        }
        if (waited == SocketWait::kTimedOut) {
            m_unsent = true;
            ::SetLastError(ERROR_SEM_TIMEOUT);
            return FALSE;
        }
    }
    return TRUE;
}

int32_t SocketPort::Write(const void* buffer, uint32_t count, uint32_t* written) {
    if (written != nullptr) *written = 0;
    if (count == 0) return TRUE;
    if (buffer == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (m_peerGone) {
        SetNetworkError(ERROR_DEVICE_NOT_CONNECTED, WSAECONNRESET);
        return FALSE;
    }
    const auto* data = static_cast<const std::uint8_t*>(buffer);
    const std::vector<std::uint8_t> wire = Encode(data, count);
    uint32_t sent = 0;
    const int32_t ok = SendTimed(wire.data(), wire.size(), &sent);
    if (written != nullptr) {
        // The caller's bytes whose whole encoding left.
        uint32_t mine = 0;
        std::size_t onWire = 0;
        while (mine < count) {
            const std::size_t next = onWire + Encode(data + mine, 1).size();
            if (next > sent) break;
            onWire = next;
            ++mine;
        }
        *written = ok ? count : mine;
    }
    return ok;
}

bool SocketPort::SendAll(const std::vector<std::uint8_t>& bytes,
                         NetworkClock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const int n = ::send(m_socket, reinterpret_cast<const char*>(bytes.data() + sent),
                             static_cast<int>(bytes.size() - sent), 0);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        const int error = ::WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            SetNetworkError(ERROR_DEVICE_NOT_CONNECTED, error);
            return false;
        }
        const SocketWait waited = WaitFor(true, deadline, false);
        if (waited == SocketWait::kTimedOut) ::SetLastError(ERROR_SEM_TIMEOUT);
        if (waited != SocketWait::kReady) return false;
    }
    return true;
}

int32_t SocketPort::GetState(DCB* dcb) const {
    if (dcb == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *dcb = m_record;
    return TRUE;
}

int32_t SocketPort::SetState(const DCB& dcb) {
    // The refusals of a serial line, so that a program gets the same answers.
    const bool possible = dcb.BaudRate != 0 && dcb.ByteSize >= 5 && dcb.ByteSize <= 8 &&
                          dcb.Parity <= SPACEPARITY && dcb.StopBits <= TWOSTOPBITS &&
                          (dcb.fDtrControl & 3) <= DTR_CONTROL_HANDSHAKE;
    if (!possible) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    m_record = dcb;
    return TRUE;
}

int32_t SocketPort::Escape(uint32_t function) {
    switch (function) {
        case SETXOFF:
        case SETXON:
        case SETRTS:
        case CLRRTS:
        case SETDTR:
        case CLRDTR:
        case SETBREAK:
        case CLRBREAK:
            return TRUE;  // there are no modem lines to set
        default:
            ::SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

}  // namespace posbench::comm::win32
