/*
 * Keeps one process-wide set of the targets in use, guarded by a mutex. Take adds a target and the
 * claim's destructor removes it, so the claim must live as long as the connection it stands for.
 */
#include "platform/comm/posix/network_target_claim.h"

#include <sys/timerfd.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/deadline_wait.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/network_connect.h"

namespace posbench::comm {
namespace {

std::mutex g_claimLock;
// Never destroyed: a worker may still close its handle while the process exits.
std::set<std::string>& Claimed() {
    static auto* claimed = new std::set<std::string>;
    return *claimed;
}

}  // namespace

std::unique_ptr<NetworkTargetClaim> NetworkTargetClaim::Take(const std::string& target) {
    std::lock_guard<std::mutex> guard(g_claimLock);
    // Targets are compared as exact text, and insert reports a duplicate without changing the set.
    if (!Claimed().insert(target).second) return nullptr;
    return std::unique_ptr<NetworkTargetClaim>(new NetworkTargetClaim(target));
}

NetworkTargetClaim::~NetworkTargetClaim() {
    std::lock_guard<std::mutex> guard(g_claimLock);
    Claimed().erase(m_target);
}

std::unique_ptr<NetworkTargetClaim> ClaimAndConnect(CommHandle& handle,
                                                    const NetworkPortAddress& address,
                                                    const std::string& target) {
    handle.timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (handle.timer < 0) {
        SetLastErrorFromNetworkErrno(errno);
        return nullptr;
    }
    // Claiming before connecting means a second open is refused at once, without reaching the
    // server.
    auto claim = NetworkTargetClaim::Take(target);
    if (!claim) {
        SetLastErrorWithErrno(ERROR_ACCESS_DENIED, EBUSY);
        return nullptr;
    }
    handle.fd =
        ConnectWithin(address, handle.timer, DeadlineAfter(MonotonicNow(), kConnectMilliseconds));
    if (handle.fd < 0) {
        SetLastErrorFromNetworkErrno(errno);
        // Returning here destroys the claim, which frees the target for another try; the timer
        // stays in the handle.
        return nullptr;
    }
    return claim;
}

}  // namespace posbench::comm
