// WriteFile ends when the bytes have left the output queue. A pseudo-terminal's queue
// always reads empty, so the queue here is a stand-in for a UART whose line drains late
// or never (CTS held low).
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "platform/comm/posix/output_drain.h"
#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

using Clock = std::chrono::steady_clock;

// Holds `held` bytes until `drainMs` after it is made (never when negative), then none.
class SlowLine : public OutputQueue {
  public:
    SlowLine(int held, int drainMs) : held_(held), drainMs_(drainMs), start_(Clock::now()) {}
    int Pending(int) override {
        ++looks;
        if (drainMs_ >= 0 && MillisecondsSince(start_) >= drainMs_) return 0;
        return held_;
    }
    int looks = 0;

  private:
    int held_;
    int drainMs_;
    Clock::time_point start_;
};

using WriteDrain = PtyDevice;

TEST_F(WriteDrain, AWriteEndsWhenItsBytesHaveLeftTheQueueOrItsTimeRunsOut) {
    constexpr DWORD kBytes = 300;
    const struct {
        const char* what;
        COMMTIMEOUTS timeouts;
        int held;
        int drainMs;
        BOOL ok;
        DWORD written;
        double atLeastMs;
    } cases[] = {
        {"drains within the time-out", {0, 0, 0, 0, 2000}, 300, 150, TRUE, kBytes, 140},
        {"no time-out: waits for the drain", {0, 0, 0, 0, 0}, 300, 300, TRUE, kBytes, 290},
        {"CTS low: only what left counts", {0, 0, 0, 1, 100}, 120, -1, FALSE, 180, 380},
        {"an earlier write still queued", {0, 0, 0, 0, 100}, 500, -1, FALSE, 0, 90},
    };
    OpenOrFail();
    const std::vector<char> job(kBytes, 'p');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        COMMTIMEOUTS timeouts = c.timeouts;
        ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));
        SlowLine line(c.held, c.drainMs);
        ScopedOutputQueue fake(line);
        const auto start = Clock::now();
        DWORD written = 12345;
        SetLastError(0);
        EXPECT_EQ(WriteFile(handle_, job.data(), kBytes, &written, nullptr), c.ok);
        const double elapsed = MillisecondsSince(start);
        if (!c.ok) {
            EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
        }
        EXPECT_EQ(written, c.written);
        EXPECT_GE(elapsed, c.atLeastMs);
        EXPECT_LT(elapsed, c.atLeastMs + 3000);
        EXPECT_GT(line.looks, 5) << "the queue is looked at while the write waits";
        EXPECT_EQ(PeerRead(kBytes).size(), kBytes);
    }
}

// A line that never drains and whose peer goes away while the write waits, as a
// printer unplugged mid-job: the write fails, it is not counted as sent.
class HangingLine : public OutputQueue {
  public:
    explicit HangingLine(std::function<void()> unplug) : unplug_(std::move(unplug)) {}
    int Pending(int) override {
        if (++looks == 20) unplug_();
        return 100;
    }
    int looks = 0;

  private:
    std::function<void()> unplug_;
};

TEST_F(WriteDrain, AHangUpWhileTheBytesDrainFailsTheWrite) {
    OpenOrFail();
    COMMTIMEOUTS timeouts{0, 0, 0, 0, 0};  // no time-out: only the hang-up ends the wait
    ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));
    HangingLine line([this] { pty_->CloseMaster(); });
    ScopedOutputQueue fake(line);
    const auto start = Clock::now();
    DWORD written = 0;
    SetLastError(0);
    EXPECT_FALSE(WriteFile(handle_, "receipt", 7, &written, nullptr));
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_GE(line.looks, 20);
    EXPECT_LT(MillisecondsSince(start), 3000.0);
}

}  // namespace
}  // namespace posbench::comm::testing
