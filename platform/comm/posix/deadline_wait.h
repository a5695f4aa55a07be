#pragma once
// Waiting for a device with an absolute deadline on CLOCK_MONOTONIC. The deadline is a
// timerfd armed at that instant, so the wait ends on time however long it is.
#include <cstdint>

namespace posbench::comm {

constexpr int64_t kNoDeadline = INT64_MAX;

// Nanoseconds on CLOCK_MONOTONIC.
int64_t MonotonicNow();

// now + milliseconds, kNoDeadline when that does not fit.
int64_t DeadlineAfter(int64_t now, uint64_t milliseconds);

enum class WaitResult { kReady, kHungUp, kDeadline, kFailed };

// What taking the bytes a device holds now gave: more may come, the buffer is full, the
// other end hung up, or a failure (errno set).
enum class Drain { kMore, kFull, kHungUp, kFailed };

// Waits until fd has events (POLLIN or POLLOUT), hangs up, or deadline passes. kFailed
// leaves errno set.
WaitResult WaitForDevice(int fd, short events, int timer, int64_t deadline);

}  // namespace posbench::comm
