#pragma once
// The listening socket of a virtual device's network port: on a numeric address (the
// devices listen on loopback unless told otherwise), with a chosen receive buffer for
// the connections it accepts, and the URL a tool reaches it by.
#include <cstdint>
#include <string>

namespace posbench::line {

// A non-blocking, close-on-exec socket listening on address and port (0: one the system
// chooses), its connections' receive buffer set to receiveBuffer bytes; *bound gets the
// port. -1 with a reason.
int ListenTcp(const std::string& address, std::uint16_t port, int receiveBuffer,
              std::uint16_t* bound, std::string* error);

// SCHEME://ADDRESS:PORT, an IPv6 address in brackets; a listener on every address is
// reached through the loopback one.
std::string ListenerUrl(const std::string& scheme, const std::string& address, std::uint16_t port);

}  // namespace posbench::line
