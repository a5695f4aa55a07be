// ReadFile against a peer that sends on a schedule, under each kind of time-out.
#include <sys/ioctl.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;
using posbench::testing::WaitFor;

using std::chrono::milliseconds;

struct Send {
    int atMs;  // from the start of the read
    std::string bytes;
};

struct ReadCase {
    const char* what;
    COMMTIMEOUTS timeouts;
    DWORD asked;
    std::vector<Send> peer;
    DWORD expectedBytes;
    double minMs;  // generous bounds: the machine is shared
    double maxMs;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class ReadTimeoutsTable : public PtyDevice, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTimeoutsTable, EndsWhenTheRulesSay) {
    const ReadCase& c = GetParam();
    OpenOrFail();
    COMMTIMEOUTS timeouts = c.timeouts;
    ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));

    const auto start = std::chrono::steady_clock::now();
    std::thread peer([&] {
        for (const Send& send : c.peer) {
            std::this_thread::sleep_until(start + milliseconds(send.atMs));
            PeerWrite(send.bytes);
        }
    });
    std::vector<char> buffer(c.asked + 1);
    DWORD got = 12345;
    const BOOL ok = ReadFile(handle_, buffer.data(), c.asked, &got, nullptr);
    const double elapsed = MillisecondsSince(start);
    peer.join();

    EXPECT_TRUE(ok);
    EXPECT_EQ(got, c.expectedBytes);
    EXPECT_GE(elapsed, c.minMs);
    EXPECT_LE(elapsed, c.maxMs);
}

constexpr DWORD M = MAXDWORD;

INSTANTIATE_TEST_SUITE_P(
    Rules, ReadTimeoutsTable,
    ::testing::Values(
        ReadCase{"all zero waits for the full count",
                 {0, 0, 0, 0, 0},
                 4,
                 {{50, "ab"}, {400, "cd"}},
                 4,
                 380,
                 3000},
        ReadCase{
            "MAXDWORD interval returns at once with nothing", {M, 0, 0, 0, 0}, 8, {}, 0, 0, 100},
        ReadCase{"first bytes: nothing comes, ends after the constant",
                 {M, M, 300, 0, 0},
                 8,
                 {},
                 0,
                 280,
                 2000},
        ReadCase{"first bytes: returns as soon as some come",
                 {M, M, 3000, 0, 0},
                 8,
                 {{200, "xy"}},
                 2,
                 180,
                 1500},
        ReadCase{"total is multiplier x asked + constant",
                 {0, 20, 100, 0, 0},
                 10,
                 {{50, "abc"}},
                 3,
                 280,
                 2000},
        ReadCase{"MAXDWORD interval with a total is no interval",
                 {M, 0, 300, 0, 0},
                 8,
                 {{50, "ab"}},
                 2,
                 280,
                 2000},
        ReadCase{"interval starts only at the first byte",
                 {100, 0, 0, 0, 0},
                 8,
                 {{400, "ab"}},
                 2,
                 480,
                 2500},
        ReadCase{"interval restarts with each byte",
                 {250, 0, 0, 0, 0},
                 8,
                 {{50, "a"}, {200, "b"}, {350, "c"}, {500, "d"}},
                 4,
                 730,
                 3000},
        ReadCase{"total ends the read although bytes keep the interval alive",
                 {250, 0, 400, 0, 0},
                 8,
                 {{50, "a"}, {200, "b"}, {350, "c"}, {500, "d"}},
                 3,
                 380,
                 1200},
        ReadCase{"the weight request: reply of 14 bytes, then 100 ms of silence",
                 {100, 3, 10000, 0, 0},
                 16,
                 {{30, "ST,GS,+0.250kg"}},
                 14,
                 120,
                 3000},
        ReadCase{"a full count ends before any time-out",
                 {100, 3, 10000, 0, 0},
                 4,
                 {{30, "abcdef"}},
                 4,
                 20,
                 1500}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// The port's own descriptor of the line (the test runs in the same process), to see how
// many received bytes wait in the line's input queue.
class ReadFileOnPty : public PtyDevice {
  protected:
    int Waiting() {
        if (lineFd_ < 0) {
            for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
                std::error_code error;
                if (std::filesystem::read_symlink(entry.path(), error) == pty_->SlavePath()) {
                    lineFd_ = std::stoi(entry.path().filename().string());
                }
            }
        }
        int waiting = -1;
        if (lineFd_ >= 0) ::ioctl(lineFd_, FIONREAD, &waiting);
        return waiting;
    }
    int lineFd_ = -1;
};

TEST_F(ReadFileOnPty, MaxdwordIntervalTakesWhatIsAlreadyThere) {
    OpenOrFail();
    PeerWrite("abc");
    ASSERT_TRUE(WaitFor([&] { return Waiting() == 3; })) << "the bytes did not arrive";
    COMMTIMEOUTS atOnce{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(handle_, &atOnce);
    char buffer[8];
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(handle_, buffer, 8, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "abc");
}

TEST_F(ReadFileOnPty, AHangUpEndsTheReadWithTheBytesSoFar) {
    OpenOrFail();
    COMMTIMEOUTS timeouts{0, 0, 20000, 0, 0};
    SetCommTimeouts(handle_, &timeouts);
    const auto start = std::chrono::steady_clock::now();
    PeerWrite("12");
    ASSERT_TRUE(WaitFor([&] { return Waiting() == 2; })) << "the bytes did not arrive";
    // The line hangs up once the read has taken the bytes and waits for more.
    std::thread peer([&] {
        WaitFor([&] { return Waiting() == 0; });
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
    DWORD got = 7;
    EXPECT_TRUE(ReadFile(handle_, nullptr, 0, &got, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(ReadFile(handle_, nullptr, 4, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace posbench::comm::testing
