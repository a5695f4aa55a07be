/*
 * Turns a relative timeout into one absolute instant and waits on a descriptor until then. Because
 * the deadline is a fixed point in time, a caller can pass the same value to several waits and
 * they share one time budget. Each timed wait arms the caller's timer anew.
 */
#include "platform/comm/posix/deadline_wait.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace posbench::comm {

int64_t MonotonicNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int64_t DeadlineAfter(int64_t now, uint64_t milliseconds) {
    constexpr uint64_t kMillion = 1'000'000;
    // Dividing the room left avoids overflow in the product: with now at 0, the largest value that
    // fits is 9223372036854.
    if (milliseconds > static_cast<uint64_t>(kNoDeadline - now) / kMillion) return kNoDeadline;
    return now + static_cast<int64_t>(milliseconds * kMillion);
}

WaitResult WaitForDevice(int fd, short events, int timer, int64_t deadline) {
    const bool timed = deadline != kNoDeadline;
    if (timed) {
        // A passed deadline wins even over a ready device.
        if (deadline <= MonotonicNow()) return WaitResult::kDeadline;
        itimerspec when{};
        when.it_value.tv_sec = deadline / 1'000'000'000;
        when.it_value.tv_nsec = deadline % 1'000'000'000;
        if (::timerfd_settime(timer, TFD_TIMER_ABSTIME, &when, nullptr) != 0) {
            return WaitResult::kFailed;
        }
    }
    pollfd watched[2] = {{fd, events, 0}, {timer, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(watched, timed ? 2 : 1, -1);
        // The timer is absolute, so polling again after a signal does not lengthen the wait.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return WaitResult::kFailed;
        break;
    }
    // Readiness is tested first, so it wins over a hang-up or expiry seen in the same poll.
    if (watched[0].revents & events) return WaitResult::kReady;
    if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return WaitResult::kHungUp;
    uint64_t expirations = 0;
    if (::read(timer, &expirations, sizeof expirations) < 0 && errno != EAGAIN) {
        return WaitResult::kFailed;
    }
    return WaitResult::kDeadline;
}

}  // namespace posbench::comm
