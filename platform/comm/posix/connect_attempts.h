#pragma once
// Connecting to the addresses a name gave, as a host with several routes needs: the
// attempts share one deadline, each next one starting a short delay after the last (or
// at once when the last failed), and the first connection made wins. So an address
// whose packets go nowhere costs the delay, not the whole deadline.
#include <netdb.h>

#include <cstdint>

namespace posbench::comm {

// How long an attempt has alone before the next address is tried too.
constexpr int64_t kNextAttemptDelayMs = 250;

// A connected, non-blocking, close-on-exec socket to one of addresses (in their order),
// with Nagle's delay off; or -1 with errno set: ETIMEDOUT when deadline (CLOCK_MONOTONIC)
// passed first, else what the last failed attempt gave (ECONNREFUSED ...). timer is a
// timerfd for the waits.
int ConnectToAny(const addrinfo* addresses, int timer, int64_t deadline);

}  // namespace posbench::comm
