// WriteFile into a peer that stops reading, as a printer that is switched off.
#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

using WriteTimeouts = PtyDevice;

TEST_F(WriteTimeouts, AWriteIntoAFullLineFailsAfterMultiplierTimesBytesPlusConstant) {
    OpenOrFail();
    // Fill what the pseudo-terminal buffers: far less than this.
    COMMTIMEOUTS fill{0, 0, 0, 0, 200};
    ASSERT_TRUE(SetCommTimeouts(handle_, &fill));
    const std::vector<char> job(400'000, 'x');
    DWORD written = 0;
    ASSERT_FALSE(WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    ASSERT_GT(written, 0u);

    // The line stays full: each write of 100 bytes into it ends at its own time-out.
    struct Case {
        DWORD multiplier, constant;
        double atLeastMs;
    };
    const Case cases[] = {
        {3, 100, 380.0},  // 3 ms x 100 bytes + 100 ms
        {2, 0, 180.0},    // no constant: 2 ms x 100 bytes still bounds it
    };
    for (const Case& c : cases) {
        COMMTIMEOUTS timeouts{0, 0, 0, c.multiplier, c.constant};
        ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));
        const auto start = std::chrono::steady_clock::now();
        SetLastError(0);
        EXPECT_FALSE(WriteFile(handle_, job.data(), 100, &written, nullptr));
        const double elapsed = MillisecondsSince(start);
        EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT) << c.multiplier << "/" << c.constant;
        EXPECT_LT(written, 100u);
        EXPECT_GE(elapsed, c.atLeastMs) << c.multiplier << "/" << c.constant;
        EXPECT_LT(elapsed, 3000.0);
    }
}

TEST_F(WriteTimeouts, TheConstantAloneBoundsTheWrite) {
    OpenOrFail();
    COMMTIMEOUTS timeouts{0, 0, 0, 0, 200};
    ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));
    const std::vector<char> job(400'000, 'x');
    DWORD written = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    const double elapsed = MillisecondsSince(start);
    EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
    EXPECT_GE(elapsed, 180.0);
    EXPECT_LT(elapsed, 3000.0);

    // Once the peer drains the line, writing works again.
    PeerRead(written);
    EXPECT_TRUE(WriteFile(handle_, "ok", 2, &written, nullptr));
    EXPECT_EQ(written, 2u);
}

TEST_F(WriteTimeouts, WithoutTimeOutsAWriteWaitsUntilThePeerTakesEverything) {
    OpenOrFail();
    const std::vector<char> job(200'000, 'y');
    std::string taken;
    std::thread peer([&] {
        usleep(200'000);
        taken = PeerRead(job.size());
    });
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    peer.join();
    EXPECT_EQ(written, job.size());
    EXPECT_EQ(taken.size(), job.size());
}

TEST_F(WriteTimeouts, AWriteToAPeerThatHungUpFails) {
    OpenOrFail();
    pty_->CloseMaster();
    DWORD written = 5;
    EXPECT_FALSE(WriteFile(handle_, "abc", 3, &written, nullptr));
    EXPECT_EQ(written, 0u);
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
}

// SETXOFF stops the output as a received XOFF would, until SETXON.
TEST_F(WriteTimeouts, OutputStoppedBySetXoffGoesOnAfterSetXon) {
    OpenOrFail();
    COMMTIMEOUTS timeouts{0, 0, 0, 0, 200};
    ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));
    ASSERT_TRUE(EscapeCommFunction(handle_, SETXOFF));
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(handle_, "held", 4, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
    EXPECT_EQ(written, 0u);
    ASSERT_TRUE(EscapeCommFunction(handle_, SETXON));
    EXPECT_TRUE(WriteFile(handle_, "sent", 4, &written, nullptr));
    EXPECT_EQ(PeerRead(4), "sent");
}

}  // namespace
}  // namespace posbench::comm::testing
