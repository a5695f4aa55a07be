// The read time-out rules on the real drivers: the same cases as on a pseudo-terminal,
// the reader on one guest port and the peer on the other, the two joined on the host as
// by a null-modem cable.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/comm/comm.h"
#include "tests/kernel/guest_ports.h"
#include "tests/platform/comm/read_timeout_cases.h"
#include "tests/support/open_at_line.h"

namespace posbench::kernel {
namespace {

using posbench::comm::testing::ReadCase;
using posbench::comm::testing::ReadTimeoutCases;
using posbench::comm::testing::Send;

class CableTest : public ::testing::TestWithParam<std::tuple<const GuestPort*, ReadCase>> {
  protected:
    static void SetUpTestSuite() { AskHostOrFail("cable"); }
    static void TearDownTestSuite() { AskHost("detach s1"); }
};

TEST_P(CableTest, ReadEndsWhenTheRulesSay) {
    const GuestPort& reader = *std::get<0>(GetParam());
    const GuestPort& writer = &reader == &kUart ? kAdapter : kUart;
    const ReadCase& c = std::get<1>(GetParam());
    ASSERT_TRUE(WaitForAdapter(true));
    HANDLE in = OpenAt115200(OpenPathOf(reader));
    HANDLE out = OpenAt115200(OpenPathOf(writer));
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    COMMTIMEOUTS timeouts = c.timeouts;
    ASSERT_TRUE(SetCommTimeouts(in, &timeouts));

    const auto start = std::chrono::steady_clock::now();
    std::thread peer([&] {
        for (const Send& send : c.peer) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(send.atMs));
            DWORD written = 0;
            WriteFile(out, send.bytes.data(), static_cast<DWORD>(send.bytes.size()), &written,
                      nullptr);
        }
    });
    std::vector<char> buffer(c.asked + 1);
    DWORD got = 12345;
    const BOOL ok = ReadFile(in, buffer.data(), c.asked, &got, nullptr);
    const double elapsed = posbench::testing::MillisecondsSince(start);
    peer.join();
    // What the peer sent past the read's end must not reach the next case.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CloseHandle(in);
    CloseHandle(out);

    EXPECT_TRUE(ok);
    EXPECT_EQ(got, c.expectedBytes);
    EXPECT_GE(elapsed, c.minMs);
    EXPECT_LE(elapsed, c.maxMs);
}

INSTANTIATE_TEST_SUITE_P(OnEachDriver, CableTest,
                         ::testing::Combine(::testing::Values(&kUart, &kAdapter),
                                            ::testing::ValuesIn(ReadTimeoutCases())),
                         [](const ::testing::TestParamInfo<CableTest::ParamType>& info) {
                             const char* driver =
                                 std::get<0>(info.param) == &kUart ? "Uart8250_" : "FtdiSio_";
                             return driver + posbench::comm::testing::ReadCaseName(
                                                 {std::get<1>(info.param), info.index});
                         });

}  // namespace
}  // namespace posbench::kernel
