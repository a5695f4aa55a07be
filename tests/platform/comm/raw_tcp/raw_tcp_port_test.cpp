// A raw TCP printer behind a handle, against a printer the test plays on loopback: the
// open and its failures, a port without a line, a printer that stops reading (its
// receive window fills), status answers, and the printer closing the connection.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"
#include "tests/support/pty_device.h"
#include "tests/support/timing.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using Clock = std::chrono::steady_clock;

// A printer's listening socket on 127.0.0.1. Its connections have a small receive
// buffer, as a printer's network interface does, so one that is not read fills soon.
class LoopbackPrinter {
  public:
    explicit LoopbackPrinter(int backlog = 4) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int small = 4096;
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, backlog);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackPrinter() {
        for (const int fd : m_connections) ::close(fd);
        ::close(m_listener);
    }
    uint16_t Port() const { return m_port; }
    // The next connection waiting, or -1 when none comes within timeoutMs.
    int Accept(int timeoutMs = 5000) {
        pollfd watched{m_listener, POLLIN, 0};
        if (::poll(&watched, 1, timeoutMs) != 1) return -1;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) m_connections.push_back(fd);
        return fd;
    }

  private:
    int m_listener = -1;
    uint16_t m_port = 0;
    std::vector<int> m_connections;
};

// Bytes the printer has in its receive queue and has not read.
int Unread(int connection) {
    int queued = -1;
    ::ioctl(connection, FIONREAD, &queued);
    return queued;
}

std::string TextOf(DWORD code) {
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                   LANG_USER_DEFAULT, text, sizeof text, nullptr);
    return text;
}

class RawTcpPort : public PrivateNamespaceTest {
  protected:
    void TearDown() override {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        PrivateNamespaceTest::TearDown();
    }
    HANDLE Open(uint16_t port) {
        std::string error;
        EXPECT_TRUE(RegisterDevice("COM4", "tcp://127.0.0.1:" + std::to_string(port), &error))
            << error;
        return CreateFileA("\\\\.\\COM4", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           0, nullptr);
    }
    void SetTimeouts(DWORD readConstant, DWORD writeConstant) {
        COMMTIMEOUTS timeouts{0, 0, readConstant, 0, writeConstant};
        ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));
    }
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

TEST_F(RawTcpPort, APrinterThatIsNotThereFailsTheOpenWithTheSystemsText) {
    struct Case {
        const char* what;
        int listenerBacklog;  // -1: bound, not listening
        DWORD code;
        int error;
        double atLeastMs;
    };
    const Case cases[] = {
        {"nothing listening", -1, ERROR_FILE_NOT_FOUND, ECONNREFUSED, 0},
        // Its queue full, the listener drops the handshake: the open gives up in time.
        {"a printer that never answers", 0, ERROR_SEM_TIMEOUT, ETIMEDOUT, 2500},
    };
    for (const Case& c : cases) {
        uint16_t port = 0;
        const int fd = BoundLoopbackSocket(&port);
        ASSERT_GE(fd, 0);
        if (c.listenerBacklog >= 0) {
            ASSERT_EQ(::listen(fd, c.listenerBacklog), 0);
            // Never accepted, the connection stays in the queue after it closes.
            ASSERT_TRUE(Accepts(port));
        }
        const auto start = Clock::now();
        SetLastError(0);
        EXPECT_EQ(Open(port), INVALID_HANDLE_VALUE) << c.what;
        const double took = MillisecondsSince(start);
        EXPECT_EQ(GetLastError(), c.code) << c.what;
        EXPECT_EQ(TextOf(GetLastError()), std::strerror(c.error)) << c.what;
        EXPECT_GE(took, c.atLeastMs) << c.what;
        EXPECT_LT(took, 6000.0) << c.what << ": the open must not hang";
        std::printf("%s: the open failed after %.1f ms\n", c.what, took);
        ::close(fd);
    }
}

TEST_F(RawTcpPort, ThereIsNoLineSoSettingsAreRecordedAndModemCallsDoNothing) {
    LoopbackPrinter printer;
    handle_ = Open(printer.Port());
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << TextOf(GetLastError());
    ASSERT_GE(printer.Accept(), 0);

    DCB dcb{};
    ASSERT_TRUE(GetCommState(handle_, &dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u) << "a fresh port reads as 9600 8N1";
    EXPECT_EQ(dcb.ByteSize, 8);
    dcb.BaudRate = 115200;
    dcb.fOutxCtsFlow = 1;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    EXPECT_TRUE(SetCommState(handle_, &dcb));
    DCB held{};
    ASSERT_TRUE(GetCommState(handle_, &held));
    EXPECT_EQ(held.BaudRate, 115200u);
    EXPECT_EQ(held.fRtsControl, RTS_CONTROL_HANDSHAKE);

    DCB impossible = dcb;
    impossible.ByteSize = 9;
    EXPECT_FALSE(SetCommState(handle_, &impossible));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(GetCommState(handle_, &held));
    EXPECT_EQ(held.ByteSize, 8) << "a refused setting changes nothing";

    for (const DWORD code : {SETRTS, CLRRTS, SETDTR, CLRDTR, SETBREAK, CLRBREAK, SETXOFF, SETXON}) {
        EXPECT_TRUE(EscapeCommFunction(handle_, code)) << code;
    }
    EXPECT_FALSE(EscapeCommFunction(handle_, 77));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // One program holds a printer at a time, as a local port.
    EXPECT_EQ(CreateFileA("\\\\.\\COM4", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(RawTcpPort, BytesGoOutWholeAndStatusAnswersComeBack) {
    LoopbackPrinter printer;
    handle_ = Open(printer.Port());
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << TextOf(GetLastError());
    const int connection = printer.Accept();
    ASSERT_GE(connection, 0);
    SetTimeouts(2000, 5000);

    // Far more than both buffers hold, taken as the printer reads.
    std::string job(300'000, '\0');
    for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<char>(i * 7);
    std::string received;
    std::thread reader([&] { received = ReadFor(connection, job.size(), 10'000); });
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    EXPECT_EQ(written, job.size());
    reader.join();
    EXPECT_TRUE(received == job) << received.size() << " bytes arrived";

    // DLE EOT 1 answered with one status byte, read under the read time-out.
    ASSERT_TRUE(WriteAll(connection, "\x12"));
    uint8_t status[4] = {};
    DWORD got = 0;
    const auto start = Clock::now();
    EXPECT_TRUE(ReadFile(handle_, status, sizeof status, &got, nullptr));
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(status[0], 0x12);
    EXPECT_GE(MillisecondsSince(start), 1900.0) << "the total time-out ends the short read";
}

TEST_F(RawTcpPort, APrinterThatStopsReadingFailsTheWriteAtItsTimeOut) {
    LoopbackPrinter printer;
    handle_ = Open(printer.Port());
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << TextOf(GetLastError());
    const int connection = printer.Accept();  // and never read
    ASSERT_GE(connection, 0);
    constexpr DWORD kTimeoutMs = 1500;
    SetTimeouts(0, kTimeoutMs);

    const std::string job(200'000, 'x');
    DWORD written = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    const double took = MillisecondsSince(start);
    EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
    EXPECT_GE(took, kTimeoutMs - 5.0);
    EXPECT_LT(took, kTimeoutMs + 3000.0);
    EXPECT_GT(written, 0u) << "the printer's buffer took the first bytes";
    EXPECT_LT(written, 100'000u);
    // The count is what the printer took: exactly what waits in its receive queue.
    EXPECT_EQ(static_cast<int>(written), Unread(connection));
    std::printf("the write failed after %.0f ms with %lu bytes taken\n", took,
                static_cast<unsigned long>(written));

    // Once the printer reads again, later writes go through: first what the failed
    // write left queued, in order, then the new bytes.
    std::string received;
    std::thread reader([&] { received = ReadFor(connection, job.size() + 3, 3000); });
    SetTimeouts(0, 10'000);
    EXPECT_TRUE(WriteFile(handle_, "END", 3, &written, nullptr));
    reader.join();
    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(received.substr(received.size() - 3), "END");
    EXPECT_EQ(received.substr(0, received.size() - 3), job.substr(0, received.size() - 3))
        << "no byte lost or doubled";
}

// A job reported failed must never print its tail: the close drops what the failed write
// left queued, as a serial line's close does. A finished job closes as usual.
TEST_F(RawTcpPort, TheCloseDropsWhatAFailedWriteLeftQueued) {
    LoopbackPrinter printer;
    handle_ = Open(printer.Port());
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << TextOf(GetLastError());
    const int connection = printer.Accept();  // and not read until the close
    ASSERT_GE(connection, 0);
    SetTimeouts(0, 500);
    const std::string job(200'000, 'x');
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
    EXPECT_TRUE(CloseHandle(handle_));
    handle_ = INVALID_HANDLE_VALUE;
    const std::string printed = ReadFor(connection, job.size(), 2000);
    EXPECT_EQ(printed.size(), written) << "the printer got bytes after the failed job's close";

    handle_ = Open(printer.Port());
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << TextOf(GetLastError());
    const int next = printer.Accept();
    ASSERT_GE(next, 0);
    std::string received;
    std::thread reader([&] { received = ReadFor(next, job.size() + 1, 5000); });
    SetTimeouts(0, 5000);
    EXPECT_TRUE(WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    EXPECT_TRUE(CloseHandle(handle_));
    handle_ = INVALID_HANDLE_VALUE;
    reader.join();
    EXPECT_EQ(received, job);
    char after = 0;
    EXPECT_EQ(::read(next, &after, 1), 0) << "a finished job ends with the connection's end, "
                                             "not a reset";
}

TEST_F(RawTcpPort, APrinterClosingTheConnectionIsAHangUp) {
    LoopbackPrinter printer;
    handle_ = Open(printer.Port());
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << TextOf(GetLastError());
    const int connection = printer.Accept();
    ASSERT_GE(connection, 0);
    SetTimeouts(10'000, 2000);
    ASSERT_TRUE(WriteAll(connection, "\x12"));
    ::shutdown(connection, SHUT_RDWR);

    // The read ends at the hang-up with what came, long before its time-out.
    uint8_t buffer[8] = {};
    DWORD got = 0;
    const auto start = Clock::now();
    EXPECT_TRUE(ReadFile(handle_, buffer, sizeof buffer, &got, nullptr));
    EXPECT_LT(MillisecondsSince(start), 5000.0);
    EXPECT_EQ(got, 1u);
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(handle_, "\x1b@", 2, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(WriteFile(handle_, "\x1b@", 2, &written, nullptr)) << "and every later write";

    EXPECT_TRUE(CloseHandle(handle_));
    handle_ = Open(printer.Port());
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << TextOf(GetLastError());
    const int again = printer.Accept();
    ASSERT_GE(again, 0);
    SetTimeouts(0, 2000);
    EXPECT_TRUE(WriteFile(handle_, "\x1b@", 2, &written, nullptr));
    EXPECT_EQ(ReadFor(again, 2, 5000), "\x1b@");
}

}  // namespace
}  // namespace posbench::comm::testing
