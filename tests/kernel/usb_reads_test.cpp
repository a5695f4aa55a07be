// The read time-out rules on the USB serial drivers, the peer writing on the far end of
// the line; and each adapter pulled out while a read and while a job are in flight:
// what they return, what the lists show, and which name the port comes back under.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/comm/comm.h"
#include "tests/kernel/guest_lists.h"
#include "tests/kernel/guest_ports.h"
#include "tests/support/open_at_line.h"
#include "tests/kernel/usb_drivers.h"
#include "tests/platform/comm/read_timeout_cases.h"

namespace posbench::kernel {
namespace {

using posbench::comm::testing::ReadCase;
using posbench::comm::testing::ReadTimeoutCases;
using posbench::comm::testing::Send;

// Raw mode keeps the terminal layer from echoing, translating or holding back bytes, so a case's
// bytes cross unchanged. If the open fails the result is negative, which the caller has to check;
// otherwise the caller owns the descriptor and closes it.
int OpenFarEnd(const UsbSerialDevice& device) {
    const int fd = ::open(device.FarEnd().c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    if (fd >= 0 && ::tcgetattr(fd, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(fd, TCSANOW, &raw);
    }
    return fd;
}

// Reads until nothing more comes, so no byte of one case reaches the next.
void Drain(HANDLE port) {
    // With both the interval and the multiplier at MAXDWORD, a read returns at once with whatever
    // has arrived, or waits up to 150 ms for a first byte. A quiet line therefore ends the loop
    // after about 150 ms with a count of 0. The port keeps these time-outs afterwards, so a caller
    // sets its own after draining.
    COMMTIMEOUTS quick = {MAXDWORD, MAXDWORD, 150, 0, 0};
    SetCommTimeouts(port, &quick);
    char buffer[256];
    // Starts above zero only so that the loop makes its first read.
    DWORD got = 1;
    while (got > 0 && ReadFile(port, buffer, sizeof buffer, &got, nullptr)) {
    }
}

// Appends, since each parameter of the suite is a test of its own and adds one line to the same
// file. If the file can't be opened the line is dropped and the test goes on.
void Note(const std::string& file, const std::string& line) {
    std::FILE* out = std::fopen((kOutDir + "/" + file).c_str(), "a");
    if (out == nullptr) return;
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
}

class UsbReads : public ::testing::TestWithParam<std::tuple<const UsbDriver*, ReadCase>> {};

TEST_P(UsbReads, ReadEndsWhenTheRulesSay) {
    const UsbDriver& driver = *std::get<0>(GetParam());
    const ReadCase& c = std::get<1>(GetParam());
    UsbSerialDevice* device = UsbPortOf(driver);
    ASSERT_NE(device, nullptr);
    HANDLE in = OpenAt115200("\\\\.\\" + ComNameOf(device->Node()));
    ASSERT_NE(in, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    const int peer = OpenFarEnd(*device);
    ASSERT_GE(peer, 0);
    Drain(in);
    COMMTIMEOUTS timeouts = c.timeouts;
    ASSERT_TRUE(SetCommTimeouts(in, &timeouts));

    const auto start = std::chrono::steady_clock::now();
    // Each send waits for a time counted from the same start as the read's clock, not from the
    // send before it, so a slow write doesn't push the later ones back. The lambda holds
    // references to locals, so the thread has to be joined before the peer is closed.
    std::thread writer([&] {
        for (const Send& send : c.peer) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(send.atMs));
            [[maybe_unused]] ssize_t n = ::write(peer, send.bytes.data(), send.bytes.size());
        }
    });
    // One byte more than asked, so that data() points at real storage even in a case that asks for
    // 0 bytes.
    std::vector<char> buffer(c.asked + 1);
    // A value no case should return: if ReadFile left the count untouched, the comparison below
    // would show it, even where 0 bytes are expected.
    DWORD got = 12345;
    const BOOL ok = ReadFile(in, buffer.data(), c.asked, &got, nullptr);
    // Taken before the join, because the peer may still have sends to make after the read has
    // ended.
    const double elapsed = posbench::testing::MillisecondsSince(start);
    writer.join();
    // Gives the peer's last bytes time to cross the line, so that the drain catches them.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Drain(in);
    CloseHandle(in);
    ::close(peer);

    char line[200];
    std::snprintf(line, sizeof line, "%s: %.1f ms, %u bytes (%s)", driver.driver, elapsed,
                  static_cast<unsigned>(got), c.what);
    Note("usb-reads.txt", line);
    EXPECT_TRUE(ok);
    EXPECT_EQ(got, c.expectedBytes);
    EXPECT_GE(elapsed, c.minMs);
    EXPECT_LE(elapsed, c.maxMs);
}

INSTANTIATE_TEST_SUITE_P(OnEachUsbDriver, UsbReads,
                         ::testing::Combine(::testing::ValuesIn(kUsbDrivers),
                                            ::testing::ValuesIn(ReadTimeoutCases())),
                         [](const ::testing::TestParamInfo<UsbReads::ParamType>& info) {
                             // The combined parameter is split in two, so that each half goes
                             // through its own name function; only the read case is given the
                             // running index.
                             return UsbDriverName({std::get<0>(info.param), 0}) + "_" +
                                    posbench::comm::testing::ReadCaseName(
                                        {std::get<1>(info.param), info.index});
                         });

// "/dev/ttyUSB0" gives "ttyUSB0". Without a slash rfind returns npos, which plus 1 wraps to 0, so
// the whole string comes back, and an empty node stays empty.
std::string TtyName(const std::string& node) {
    return node.substr(node.rfind('/') + 1);
}

class UsbUnplug : public ::testing::TestWithParam<const UsbDriver*> {};

TEST_P(UsbUnplug, ReadAndJobEndTheNameGoesAndComesBack) {
    const UsbDriver& driver = *GetParam();
    UsbSerialDevice* device = UsbPortOf(driver);
    ASSERT_NE(device, nullptr);
    const std::string node = device->Node();
    const std::string com = ComNameOf(node);
    // The numbers expected after each plug-in below count from this 0, so a tty left over from
    // elsewhere has to stop the test here.
    ASSERT_EQ(TtyName(node), std::string(driver.ttyPrefix) + "0");
    ASSERT_EQ(com, "COM3");

    // A read waiting 10 s for bytes that never come; the adapter goes at 500 ms.
    HANDLE port = OpenAt115200("\\\\.\\" + com);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    COMMTIMEOUTS wait = {0, 0, 10000, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &wait));
    std::thread puller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        device->Unplug();
    });
    const auto start = std::chrono::steady_clock::now();
    char buffer[16];
    DWORD got = 12345;
    const BOOL readOk = ReadFile(port, buffer, sizeof buffer, &got, nullptr);
    // Whether the read reports success or an error goes into the summary and isn't checked; what
    // has to hold is that it ends early and with no bytes.
    const DWORD readError = readOk ? 0 : GetLastError();
    const double readMs = posbench::testing::MillisecondsSince(start);
    puller.join();
    EXPECT_LT(readMs, 5000) << "the read ran into its time-out instead of ending at the unplug";
    EXPECT_EQ(got, 0u);

    ASSERT_TRUE(WaitForUsbPort(*device, false));
    EXPECT_EQ(ComNameOf(node), "");
    EXPECT_FALSE(Listed(3));
    const std::string list = DevicesList();
    EXPECT_EQ(list.find(TtyName(node)), std::string::npos) << list;
    DWORD written = 0;
    // The old handle stays open after this on purpose: it keeps the first tty number taken for the
    // plug-in that follows.
    const BOOL writeOk = WriteFile(port, "x", 1, &written, nullptr);
    const DWORD writeError = writeOk ? 0 : GetLastError();
    EXPECT_FALSE(writeOk) << "a write to the adapter that went";

    // Back in while the old handle is still open: the driver gives it the next name.
    ASSERT_TRUE(device->Plug());
    ASSERT_TRUE(WaitForUsbPort(*device, true));
    const std::string openReplug = TtyName(device->Node());
    EXPECT_EQ(openReplug, std::string(driver.ttyPrefix) + "1");
    EXPECT_EQ(ComNameOf(device->Node()), "COM3") << "the tools' name follows the adapter";
    // Gives up number 0, which the last plug-in of this test expects to get back.
    CloseHandle(port);

    // A job in flight: 256 KiB to a printer that has stopped reading, so that the
    // driver still holds part of it when the adapter is pulled out, 300 ms into it.
    GuestDevice offline(kVirtualPrinter, device->FarEnd(), {"--offline"});
    ASSERT_TRUE(offline.Ready()) << offline.Log();
    HANDLE printer = OpenAt115200("\\\\.\\" + ComNameOf(device->Node()));
    ASSERT_NE(printer, INVALID_HANDLE_VALUE);
    // 1 ms a byte and 3 s: 262144 + 3000 = 265144 ms for the whole job. Its time-out is thus over
    // four minutes away, and an end within 10 s has to come from the unplug.
    COMMTIMEOUTS writeTimeouts = {0, 0, 0, 1, 3000};
    ASSERT_TRUE(SetCommTimeouts(printer, &writeTimeouts));
    std::thread puller2([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        device->Unplug();
    });
    const std::string job(262144, '\n');
    const auto jobStart = std::chrono::steady_clock::now();
    DWORD sent = 0;
    const BOOL jobOk =
        WriteFile(printer, job.data(), static_cast<DWORD>(job.size()), &sent, nullptr);
    const DWORD jobError = jobOk ? 0 : GetLastError();
    const double jobMs = posbench::testing::MillisecondsSince(jobStart);
    puller2.join();
    EXPECT_FALSE(jobOk);
    EXPECT_LT(sent, job.size());
    EXPECT_LT(jobMs, 10000) << "the job ran on past the unplug";
    ASSERT_TRUE(WaitForUsbPort(*device, false));
    // Has to come before the plug-in, or this handle would hold its tty number as the first one
    // did.
    CloseHandle(printer);

    // Every handle closed: the first name again.
    ASSERT_TRUE(device->Plug());
    ASSERT_TRUE(WaitForUsbPort(*device, true));
    const std::string closedReplug = TtyName(device->Node());
    EXPECT_EQ(closedReplug, std::string(driver.ttyPrefix) + "0");
    EXPECT_EQ(ComNameOf(device->Node()), "COM3");
    EXPECT_TRUE(ListsPresent(DevicesList(), "COM3", device->Node())) << DevicesList();

    // Filled in last, so a fatal check that fails above leaves no summary for this driver.
    char summary[600];
    std::snprintf(summary, sizeof summary,
                  "%s: unplugged 500 ms into a 10 s read: it ended after %.0f ms, %s, %u bytes "
                  "(error %u); COM3 left the lists; a write on the old handle: error %u; back "
                  "in with the old handle open as %s (COM3); a 256 KiB job to a printer not "
                  "reading, unplugged at 300 ms: "
                  "%s after %.0f ms, %u bytes sent, error %u; back in with every handle closed "
                  "as %s\n",
                  driver.driver, readMs, readOk ? "ok" : "failed", static_cast<unsigned>(got),
                  static_cast<unsigned>(readError), static_cast<unsigned>(writeError),
                  openReplug.c_str(), jobOk ? "ok" : "failed", jobMs, static_cast<unsigned>(sent),
                  static_cast<unsigned>(jobError), closedReplug.c_str());
    WriteOut(std::string("unplug-") + driver.driver + ".txt", summary);
    std::printf("%s", summary);
}

INSTANTIATE_TEST_SUITE_P(OnEachUsbDriver, UsbUnplug, ::testing::ValuesIn(kUsbDrivers),
                         UsbDriverName);

}  // namespace
}  // namespace posbench::kernel
