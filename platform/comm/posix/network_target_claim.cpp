#include "platform/comm/posix/network_target_claim.h"

#include <mutex>
#include <set>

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
    if (!Claimed().insert(target).second) return nullptr;
    return std::unique_ptr<NetworkTargetClaim>(new NetworkTargetClaim(target));
}

NetworkTargetClaim::~NetworkTargetClaim() {
    std::lock_guard<std::mutex> guard(g_claimLock);
    Claimed().erase(m_target);
}

}  // namespace posbench::comm
