// ReadFile against a peer that sends on a schedule, under each kind of time-out.
#include <cctype>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/platform/comm/read_timeout_cases.h"
#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

using std::chrono::milliseconds;

// The table test runs each ReadCase as a test of its own: a second thread writes to the
// pseudo-terminal on the case's schedule while ReadFile blocks in the main thread, then the count
// and the elapsed time are checked. The tests after it cover waiting bytes, a hang-up and odd
// arguments.
class ReadTimeoutsTable : public PtyDevice, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTimeoutsTable, EndsWhenTheRulesSay) {
    const ReadCase& c = GetParam();
    OpenOrFail();
    // A copy, because the case is const and SetCommTimeouts takes a plain pointer.
    COMMTIMEOUTS timeouts = c.timeouts;
    ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));

    // Taken before the thread starts, so the send times and the measured time share one origin and
    // late wake-ups do not add up.
    const auto start = std::chrono::steady_clock::now();
    std::thread peer([&] {
        for (const Send& send : c.peer) {
            std::this_thread::sleep_until(start + milliseconds(send.atMs));
            PeerWrite(send.bytes);
        }
    });
    std::vector<char> buffer(c.asked + 1);
    // A count no case expects, so a call that leaves it unset fails.
    DWORD got = 12345;
    const BOOL ok = ReadFile(handle_, buffer.data(), c.asked, &got, nullptr);
    const double elapsed = MillisecondsSince(start);
    // The read may end before the schedule does: with a 400 ms total, the byte due at 500 ms is
    // still to be written.
    peer.join();

    EXPECT_TRUE(ok);
    EXPECT_EQ(got, c.expectedBytes);
    EXPECT_GE(elapsed, c.minMs);
    EXPECT_LE(elapsed, c.maxMs);
}

INSTANTIATE_TEST_SUITE_P(Rules, ReadTimeoutsTable, ::testing::ValuesIn(ReadTimeoutCases()),
                         ReadCaseName);

using ReadFileOnPty = PtyDevice;

TEST_F(ReadFileOnPty, MaxdwordIntervalTakesWhatIsAlreadyThere) {
    OpenOrFail();
    PeerWrite("abc");
    // Gives the bytes time to reach the input queue, as this read does not wait for them.
    usleep(50'000);
    COMMTIMEOUTS atOnce{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(handle_, &atOnce);
    char buffer[8];
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(handle_, buffer, 8, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "abc");
}

TEST_F(ReadFileOnPty, AHangUpEndsTheReadWithTheBytesSoFar) {
    OpenOrFail();
    // The hang-up comes at about 200 ms, so a return within 5 s cannot be this 20 s time-out.
    COMMTIMEOUTS timeouts{0, 0, 20000, 0, 0};
    SetCommTimeouts(handle_, &timeouts);
    const auto start = std::chrono::steady_clock::now();
    std::thread peer([&] {
        std::this_thread::sleep_for(milliseconds(50));
        PeerWrite("12");
        std::this_thread::sleep_for(milliseconds(150));
        pty_->CloseMaster();
    });
    char buffer[16];
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(handle_, buffer, sizeof buffer, &got, nullptr));
    const double elapsed = MillisecondsSince(start);
    peer.join();
    EXPECT_EQ(std::string(buffer, got), "12");
    EXPECT_LT(elapsed, 5000);

    // Later reads end at once too.
    EXPECT_TRUE(ReadFile(handle_, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(got, 0u);
}

TEST_F(ReadFileOnPty, NothingToReadOrNoRoomIsRefusedPlainly) {
    OpenOrFail();
    // Not 0, so the check below shows that the call stored the count.
    DWORD got = 7;
    EXPECT_TRUE(ReadFile(handle_, nullptr, 0, &got, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(ReadFile(handle_, nullptr, 4, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace posbench::comm::testing
