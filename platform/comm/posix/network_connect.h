#pragma once
// A TCP connection to a network serial port, made within a deadline: looking the name
// up and connecting both stop when it passes, so an unreachable server cannot freeze
// the caller.
#include <cstdint>

#include "platform/comm/posix/network_port_url.h"

namespace posbench::comm {

// How long an open waits for the name lookup and the TCP connection together.
constexpr uint64_t kConnectMilliseconds = 3000;

// A connected, non-blocking, close-on-exec socket with Nagle's delay off, or -1 with
// errno set: ETIMEDOUT when the deadline passed, ENXIO when the name has no address,
// else what connecting gave (ECONNREFUSED, EHOSTUNREACH ...). The name's addresses are
// tried as connect_attempts.h says. timer is a timerfd for the waits.
int ConnectWithin(const NetworkPortAddress& address, int timer, int64_t deadline);

}  // namespace posbench::comm
