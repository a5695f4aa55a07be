#include "platform/comm/posix/output_drain.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <atomic>

namespace posbench::comm {
namespace {

constexpr int64_t kLookEveryNs = 1'000'000;

class DriverQueue : public OutputQueue {
  public:
    int Pending(int fd) override {
        int queued = 0;
        return ::ioctl(fd, TIOCOUTQ, &queued) == 0 ? queued : -1;
    }
};

// Never destroyed, on purpose: a worker thread still inside WriteFile while the process
// exits would otherwise call into an object torn down to its abstract base.
OutputQueue* const g_driverQueue = new DriverQueue;
std::atomic<OutputQueue*> g_installed{g_driverQueue};

// A driver that cannot tell counts as having sent everything.
DWORD Queued(int fd) {
    const int queued = g_installed.load()->Pending(fd);
    return queued > 0 ? static_cast<DWORD>(queued) : 0;
}

}  // namespace

ScopedOutputQueue::ScopedOutputQueue(OutputQueue& queue)
    : m_previous(g_installed.exchange(&queue)) {}

ScopedOutputQueue::~ScopedOutputQueue() {
    g_installed.store(m_previous);
}

DWORD BytesSent(int fd, DWORD written) {
    // The queue may still hold bytes of an earlier write too.
    return written - std::min(written, Queued(fd));
}

WaitResult WaitUntilSent(int fd, int timer, int64_t deadline, DWORD* written) {
    for (;;) {
        if (Queued(fd) == 0) return WaitResult::kReady;
        const int64_t now = MonotonicNow();
        if (now >= deadline) {
            *written = BytesSent(fd, *written);
            return WaitResult::kDeadline;
        }
        // No events asked: the wait ends at the next look, or on a hang-up.
        const WaitResult waited =
            WaitForDevice(fd, 0, timer, std::min(deadline, now + kLookEveryNs));
        switch (waited) {
            case WaitResult::kReady:
            case WaitResult::kDeadline:
                break;
            case WaitResult::kHungUp:
            case WaitResult::kFailed:
                return waited;
        }
    }
}

}  // namespace posbench::comm
