#pragma once
// A TCP server on 127.0.0.1 for the network-port tests under Wine: it takes one
// connection and does what the test asks, with plain types so that the tests include
// only platform/comm/comm.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace posbench::testing {

class LoopbackServer {
  public:
    LoopbackServer();  // listening on a free port; Port() is 0 when that failed
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t Port() const;
    // Waits up to 5 s for the connection; false when none came.
    bool Accept();
    bool Send(const std::string& bytes);
    // Ends the connection in order.
    void Close();

    // Reads until the peer ends the connection, in order or by a reset (or 10 s pass):
    // how many bytes came.
    std::size_t ReadToEnd();

  private:
    struct Sockets;
    std::unique_ptr<Sockets> m_sockets;
};

}  // namespace posbench::testing
