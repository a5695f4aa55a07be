#include "platform/comm/posix/raw_tcp_port.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>

#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/descriptor_transport.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/lineless_port.h"
#include "platform/comm/posix/network_port_url.h"
#include "platform/comm/posix/network_target_claim.h"
#include "platform/comm/posix/unsent_output.h"

namespace posbench::comm {
namespace {

// The kernel keeps at most about twice this much of a job the printer has not taken yet.
// A printer's own buffer holds a few kilobytes; more here would only hide, until the
// time-out, that it stopped reading, and deliver old bytes once it reads again.
constexpr int kSendBufferBytes = 4096;

bool Fail(int error) {
    SetLastErrorFromNetworkErrno(error);
    return false;
}

// True once the printer has closed its end or reset the connection.
bool PeerGone(int fd) {
    pollfd watched{fd, POLLRDHUP, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

class RawTcpPort : public DescriptorTransport {
  public:
    explicit RawTcpPort(std::unique_ptr<NetworkTargetClaim> claim) : m_claim(std::move(claim)) {}

    BOOL GetState(CommHandle& handle, DCB* dcb) override { return GetRecordedLine(handle, dcb); }
    BOOL SetState(CommHandle& handle, const DCB& dcb) override { return RecordLine(handle, dcb); }
    BOOL Escape(CommHandle&, DWORD function) override { return EscapeWithoutLines(function); }

    BOOL Write(CommHandle& handle, const BYTE* bytes, DWORD count, int64_t deadline,
               DWORD* done) override {
        // Sending after the printer closed would reach nobody, yet the first send succeeds.
        if (PeerGone(handle.fd)) return Fail(HangUpError());
        return DescriptorTransport::Write(handle, bytes, count, deadline, done);
    }

    // What a failed write left queued must never print.
    void Close(CommHandle& handle) override { DropUnsentAtClose(handle.fd); }

  protected:
    // A socket whose printer has gone must fail with EPIPE, not raise SIGPIPE.
    ssize_t Put(int fd, const BYTE* bytes, DWORD count) override {
        return ::send(fd, bytes, count, MSG_NOSIGNAL);
    }
    BOOL Fail(int error) override {
        SetLastErrorFromNetworkErrno(error);
        return FALSE;
    }
    int HangUpError() const override { return ECONNRESET; }

  private:
    std::unique_ptr<NetworkTargetClaim> m_claim;
};

}  // namespace

bool OpenRawTcpPort(CommHandle& handle, const std::string& target) {
    const auto address = ParseNetworkPortTarget(target);
    if (!address || address->kind != NetworkPortKind::kRawTcp) return Fail(ENOENT);
    auto claim = ClaimAndConnect(handle, *address, target);
    if (!claim) return false;
    ::setsockopt(handle.fd, SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
    handle.transport = std::make_unique<RawTcpPort>(std::move(claim));
    RecordFreshLine(handle);
    return true;
}

}  // namespace posbench::comm
