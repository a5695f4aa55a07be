// A printer-class port behind a handle, with one end of a socket pair standing for the
// node and the other for the printer: no line, writes that count only completed
// transfers and keep their time-out, reads of the printer's answers, an unplugged
// printer, and the class status.
#include "platform/comm/posix/printer_class_port.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"
#include "tests/support/pty_device.h"
#include "tests/support/timing.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using Clock = std::chrono::steady_clock;

// Up to count bytes the printer reads within timeoutMs.
std::string ReadFor(int fd, size_t count, int timeoutMs) {
    std::string got;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count && Clock::now() < end) {
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, 10) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, count - got.size()));
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

class PrinterClassPort : public ::testing::Test {
  protected:
    void SetUp() override {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair), 0);
        printer_ = pair[1];
        // A small buffer, as a printer's: one that stops reading fills it soon.
        const int small = 4096;
        ::setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        auto record = std::make_shared<CommHandle>();
        record->canRead = true;
        record->canWrite = true;
        ASSERT_TRUE(AdoptPrinterClassPort(*record, pair[0]));
        handle_ = AddCommHandle(std::move(record));
    }
    void TearDown() override {
        CloseHandle(handle_);
        ::close(printer_);
    }
    void SetTimeouts(DWORD readConstant, DWORD writeConstant) {
        COMMTIMEOUTS timeouts{0, 0, readConstant, 0, writeConstant};
        ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));
    }
    // The node's end then reads as a device gone: it hangs up, and reads find its end.
    void Unplug() { ::shutdown(printer_, SHUT_RDWR); }
    // Bytes the printer has not read yet.
    int Unread() const {
        int queued = -1;
        ::ioctl(printer_, FIONREAD, &queued);
        return queued;
    }
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    int printer_ = -1;
};

TEST_F(PrinterClassPort, ThereIsNoLineAndBytesPassBothWays) {
    DCB dcb;
    ASSERT_TRUE(GetCommState(handle_, &dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_EQ(dcb.ByteSize, 8);
    dcb.BaudRate = 19200;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    EXPECT_TRUE(SetCommState(handle_, &dcb));
    DCB held;
    ASSERT_TRUE(GetCommState(handle_, &held));
    EXPECT_EQ(held.BaudRate, 19200u);
    EXPECT_EQ(held.ByteSize, 7);
    EXPECT_EQ(held.Parity, EVENPARITY);
    dcb.ByteSize = 9;
    EXPECT_FALSE(SetCommState(handle_, &dcb));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(EscapeCommFunction(handle_, CLRDTR));
    EXPECT_FALSE(EscapeCommFunction(handle_, 99));

    // A status request, and the printer's answer.
    SetTimeouts(2000, 2000);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(handle_, "\x10\x04\x01", 3, &done, nullptr));
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(ReadFor(printer_, 3, 2000), "\x10\x04\x01");
    ASSERT_EQ(::write(printer_, "\x12", 1), 1);
    BYTE status[2] = {};
    const auto start = Clock::now();
    EXPECT_TRUE(ReadFile(handle_, status, sizeof status, &done, nullptr));
    EXPECT_EQ(done, 1u);
    EXPECT_EQ(status[0], 0x12);
    EXPECT_GE(MillisecondsSince(start), 1900.0) << "the total time-out ends the short read";
}

TEST_F(PrinterClassPort, AWriteCountsCompletedTransfersOnlyAndFailsAtItsTimeOut) {
    constexpr DWORD kTimeoutMs = 300;
    constexpr size_t kPrinted = 20'000;  // then the printer stops reading
    SetTimeouts(0, kTimeoutMs);
    const std::string job(200'000, 'x');
    std::string printed;
    std::thread reader([&] { printed = ReadFor(printer_, kPrinted, 5000); });
    DWORD written = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    const double took = MillisecondsSince(start);
    reader.join();
    EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
    EXPECT_GE(took, kTimeoutMs - 5.0);
    EXPECT_LT(took, kTimeoutMs + 3000.0);
    ASSERT_EQ(printed.size(), kPrinted);
    EXPECT_GT(written, 0u);
    // The last transfer was taken, but its completion (POLLOUT) never came.
    EXPECT_LT(written, kPrinted + static_cast<size_t>(Unread()))
        << "a transfer still running was counted";

    // Once the printer reads again, later writes go through.
    std::string received;
    const size_t left = static_cast<size_t>(Unread()) + 3;
    std::thread rest([&] { received = ReadFor(printer_, left, 5000); });
    SetTimeouts(0, 5000);
    EXPECT_TRUE(WriteFile(handle_, "END", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    rest.join();
    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(received.substr(received.size() - 3), "END");
}

TEST_F(PrinterClassPort, AnUnpluggedPrinterFailsEveryTransferAtOnce) {
    // A job in flight and a read waiting for an answer when the printer goes.
    SetTimeouts(5000, 5000);
    const std::string job(200'000, 'x');
    DWORD written = 0;
    std::thread unplug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Unplug();
    });
    auto start = Clock::now();
    EXPECT_FALSE(WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_LT(MillisecondsSince(start), 3000.0) << "the write must not wait for its time-out";
    unplug.join();

    BYTE answer[1] = {};
    DWORD got = 99;
    start = Clock::now();
    EXPECT_FALSE(ReadFile(handle_, answer, sizeof answer, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(WriteFile(handle_, "\x1b@", 2, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(written, 0u);
    EXPECT_LT(MillisecondsSince(start), 3000.0);
    EXPECT_TRUE(CloseHandle(handle_));
}

TEST_F(PrinterClassPort, AReadWaitingForAnAnswerEndsWhenThePrinterIsUnplugged) {
    SetTimeouts(5000, 0);
    std::thread unplug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Unplug();
    });
    BYTE answer[1] = {};
    DWORD got = 99;
    const auto start = Clock::now();
    EXPECT_FALSE(ReadFile(handle_, answer, sizeof answer, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_LT(MillisecondsSince(start), 3000.0) << "the read must not wait for its time-out";
    unplug.join();
}

// Only a printer-class port has a class status; a node whose driver gives none fails
// the call cleanly, as every other kind of port does.
TEST_F(PrinterClassPort, TheStatusCallFailsCleanlyWhereThereIsNoClassStatus) {
    BYTE status = 0x5a;
    EXPECT_FALSE(GetPrinterPortStatus(handle_, &status));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(status, 0x5a);
    EXPECT_FALSE(GetPrinterPortStatus(handle_, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(GetPrinterPortStatus(INVALID_HANDLE_VALUE, &status));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

using PrinterStatusOnALine = posbench::testing::PtyDevice;

TEST_F(PrinterStatusOnALine, ASerialLineHasNoPrinterStatus) {
    handle_ = OpenDevice();
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE);
    BYTE status = 0;
    EXPECT_FALSE(GetPrinterPortStatus(handle_, &status));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

}  // namespace
}  // namespace posbench::comm::testing
