#include "platform/comm/posix/raw_tcp_port.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>

#include <cerrno>

#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/dcb_termios.h"
#include "platform/comm/posix/deadline_wait.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/network_connect.h"
#include "platform/comm/posix/network_port_url.h"
#include "platform/comm/posix/rfc2217_port.h"

namespace posbench::comm {
namespace {

// The kernel keeps at most about twice this much of a job the printer has not taken yet.
// A printer's own buffer holds a few kilobytes; more here would only hide, until the
// time-out, that it stopped reading, and deliver old bytes once it reads again.
constexpr int kSendBufferBytes = 4096;

// With no line to read back, a fresh port reports the settings of a fresh serial port.
constexpr DWORD kFreshBaudRate = 9600;
constexpr BYTE kFreshByteSize = 8;

bool Fail(int error) {
    SetLastErrorFromNetworkErrno(error);
    return false;
}

}  // namespace

RawTcpPort::~RawTcpPort() {
    NetworkPort::Release(m_target);
}

bool OpenRawTcpPort(CommHandle& record, const std::string& target) {
    const auto address = ParseNetworkPortTarget(target);
    if (!address || address->kind != NetworkPortKind::kRawTcp) return Fail(ENOENT);
    record.timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (record.timer < 0) return Fail(errno);
    if (!NetworkPort::Claim(target)) {
        SetLastErrorWithErrno(ERROR_ACCESS_DENIED, EBUSY);
        return false;
    }
    auto claim = std::make_shared<RawTcpPort>(target);
    record.fd =
        ConnectWithin(*address, record.timer, DeadlineAfter(MonotonicNow(), kConnectMilliseconds));
    if (record.fd < 0) return Fail(errno);
    ::setsockopt(record.fd, SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
    record.rawTcp = std::move(claim);
    record.record.BaudRate = kFreshBaudRate;
    record.record.ByteSize = kFreshByteSize;
    return true;
}

bool RawTcpPeerGone(int fd) {
    pollfd watched{fd, POLLRDHUP, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

BOOL GetRawTcpPortState(const CommHandle& record, DCB* dcb) {
    *dcb = record.record;
    return TRUE;
}

BOOL SetRawTcpPortState(CommHandle& record, const DCB& dcb) {
    // The same refusals as a local line, so that a program gets the same answers.
    DWORD refusal = ERROR_SUCCESS;
    if (!IsPossibleLine(dcb, &refusal)) {
        SetLastError(refusal);
        return FALSE;
    }
    record.record = dcb;
    return TRUE;
}

BOOL EscapeRawTcpPort(DWORD function) {
    switch (function) {
        case SETXOFF:
        case SETXON:
        case SETRTS:
        case CLRRTS:
        case SETDTR:
        case CLRDTR:
        case SETBREAK:
        case CLRBREAK:
            return TRUE;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

}  // namespace posbench::comm
