#pragma once
// A network port's target held by this process while a handle to it is open: a second
// open of the same target here is refused, as a held device is. Nothing outside this
// process is asked; the server decides about other hosts.
#include <memory>
#include <string>

namespace posbench::comm {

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

}  // namespace posbench::comm
