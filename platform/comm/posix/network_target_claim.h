#pragma once
// A network port's target held by this process while a handle to it is open: a second
// open of the same target here is refused, as a held device is. Nothing outside this
// process is asked; the server decides about other hosts.
#include <memory>
#include <string>

#include "platform/comm/posix/network_port_url.h"

namespace posbench::comm {

struct CommHandle;

class NetworkTargetClaim {
  public:
    // The claim on target, or null when this process holds it already.
    static std::unique_ptr<NetworkTargetClaim> Take(const std::string& target);

    NetworkTargetClaim(const NetworkTargetClaim&) = delete;
    NetworkTargetClaim& operator=(const NetworkTargetClaim&) = delete;
    ~NetworkTargetClaim();

  private:
    explicit NetworkTargetClaim(std::string target) : m_target(std::move(target)) {}
    std::string m_target;
};

// The steps every network port's open begins with: the handle's timer, the claim on
// target, and the connection (handle.fd) within kConnectMilliseconds. The claim, or null
// with the last error set: access denied (busy) when this process holds target already,
// else what the timer or the connection gave.
std::unique_ptr<NetworkTargetClaim> ClaimAndConnect(CommHandle& handle,
                                                    const NetworkPortAddress& address,
                                                    const std::string& target);

}  // namespace posbench::comm
