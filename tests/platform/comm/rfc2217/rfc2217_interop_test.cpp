// A network serial port against RFC 2217 servers the project did not write: pyserial's
// server side and ser2net, each serving a pseudo-terminal whose master end the test
// plays as the device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/comm/comm.h"
#include "serial/serial_port.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"
#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

// Runs the Win32 serial calls through a real RFC 2217 connection and checks both ends. What a test
// writes to COM9 goes over loopback TCP to the server, into the slave end of the pseudo-terminal,
// and out at the master end, where DeviceReads collects it; WriteAll on the master sends bytes the
// other way. The parameter names the server, and each test gets its own pseudo-terminal, server
// process and COM9 registration. A test that uses handle_ must call OpenOrFail first, since SetUp
// only registers the port.
class ThirdPartyNetworkPort : public PrivateNamespaceTest,
                              public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        PrivateNamespaceTest::SetUp();
        std::string error;
        pty_ = PtyPair::Open(&error);
        ASSERT_TRUE(pty_) << error;
        // Any parameter other than "pyserial" selects ser2net, which writes its configuration and
        // pid file under root_.
        if (GetParam() == "pyserial") {
            server_ = std::make_unique<PyserialServer>();
        } else {
            server_ = std::make_unique<Ser2netServer>(root_);
        }
        // The server must start before COM9 is registered, because its port number is known only
        // then: pyserial's is read from its output, ser2net's is picked inside Start.
        ASSERT_TRUE(server_->Start(pty_->SlavePath(), &error)) << error;
        ASSERT_TRUE(RegisterDevice("COM9", "rfc2217://127.0.0.1:" + std::to_string(server_->Port()),
                                   &error))
            << error;
    }
    // Releases from the client inwards: the handle, then the server using the slave end, then the
    // pseudo-terminal itself. googletest also runs this after a failed SetUp, so each step copes
    // with a member that was never filled.
    void TearDown() override {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        server_.reset();
        pty_.reset();
        PrivateNamespaceTest::TearDown();
    }
    // Returns the handle instead of storing it, so a test can try a second open without losing the
    // one in handle_.
    static HANDLE OpenPort() {
        return CreateFileA("\\\\.\\COM9", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           0, nullptr);
    }
    void OpenOrFail() {
        const auto start = std::chrono::steady_clock::now();
        handle_ = OpenPort();
        ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << "error " << GetLastError();
        // Both servers answer at once: the open must not sit out a time-out.
        EXPECT_LT(MillisecondsSince(start), 1500.0);
    }
    void SetLine(DWORD baud, BYTE bits, BYTE parity, BYTE stop, bool rtsCts) {
        DCB dcb;
        // Starting from the port's current state keeps the fields this helper does not name.
        ASSERT_TRUE(GetCommState(handle_, &dcb));
        dcb.BaudRate = baud;
        dcb.ByteSize = bits;
        dcb.Parity = parity;
        dcb.StopBits = stop;
        dcb.fOutxCtsFlow = rtsCts;
        dcb.fRtsControl = rtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
        ASSERT_TRUE(SetCommState(handle_, &dcb)) << "error " << GetLastError();
    }
    // Values are in COMMTIMEOUTS order: read interval, read multiplier, read constant, write
    // multiplier, write constant. {100, 0, 10000, 0, 0} thus means a 100 ms gap and a 10 s read
    // total.
    void SetTimeouts(COMMTIMEOUTS timeouts) { ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts)); }
    // A shortfall gives a shorter string, not an error, so the caller's comparison shows what did
    // arrive.
    std::string DeviceReads(size_t count, int timeoutMs = 2000) {
        return ReadFor(pty_->MasterFd(), count, timeoutMs);
    }

    std::optional<PtyPair> pty_;
    std::unique_ptr<ThirdPartyServer> server_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Gives 512 bytes, 0 to 255 twice over. They include 0xFF, which Telnet reserves as its command
// byte and which must be escaped on the wire, and the repeat puts data straight after it.
std::string EveryByteValue() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes + bytes;
}

TEST_P(ThirdPartyNetworkPort, LineSettingsComeBackAsTheServerAcknowledgedThem) {
    OpenOrFail();
    struct Case {
        DWORD baud;
        BYTE bits, parity, stop;
        bool rtsCts;
    };
    const Case cases[] = {
        {9600, 7, EVENPARITY, ONESTOPBIT, false},
        {115200, 8, NOPARITY, ONESTOPBIT, true},
        {19200, 8, ODDPARITY, TWOSTOPBITS, false},
    };
    // The cases share one open port, so each must replace the last: the handshake goes off, on,
    // then off again.
    for (const Case& c : cases) {
        SetLine(c.baud, c.bits, c.parity, c.stop, c.rtsCts);
        DCB held;
        ASSERT_TRUE(GetCommState(handle_, &held));
        EXPECT_EQ(held.BaudRate, c.baud);
        EXPECT_EQ(held.ByteSize, c.bits);
        EXPECT_EQ(held.Parity, c.parity);
        EXPECT_EQ(held.StopBits, c.stop);
        EXPECT_EQ(held.fOutxCtsFlow, c.rtsCts ? 1u : 0u);
        EXPECT_EQ(held.fRtsControl, c.rtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE);
    }
}

TEST_P(ThirdPartyNetworkPort, EveryByteValueCrossesBothWays) {
    OpenOrFail();
    // With no interval set, the read below ends only when all 512 bytes are in or 3 s have passed.
    SetTimeouts({0, 0, 3000, 0, 3000});
    const std::string bytes = EveryByteValue();
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    EXPECT_EQ(DeviceReads(bytes.size()), bytes);

    ASSERT_TRUE(WriteAll(pty_->MasterFd(), bytes));
    std::string got(bytes.size(), '\0');
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(handle_, got.data(), static_cast<DWORD>(got.size()), &read, nullptr));
    // Cutting to the count read makes a short read fail the comparison by length instead of
    // comparing padding zeros.
    got.resize(read);
    EXPECT_EQ(got, bytes);
}

TEST_P(ThirdPartyNetworkPort, ReadTimeOutsFollowTheLocalRules) {
    OpenOrFail();
    char buffer[16];
    // Starts non-zero so that the check for 0 proves ReadFile wrote the count.
    DWORD read = 5;
    // Nothing comes: the total time-out ends the read with no bytes.
    SetTimeouts({0, 0, 300, 0, 0});
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ReadFile(handle_, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);
    // The bound sits 10 ms under the 300 ms time-out to allow for clock rounding.
    EXPECT_GE(MillisecondsSince(start), 290.0);
    EXPECT_LT(MillisecondsSince(start), 2000.0);

    // A short reply: the interval after its last byte ends the read, long before the total.
    SetTimeouts({100, 0, 10000, 0, 0});
    ASSERT_TRUE(WriteAll(pty_->MasterFd(), "01.23LB"));
    start = std::chrono::steady_clock::now();
    // The buffer holds 16 bytes and the reply has 7, so a full buffer cannot be what ends this
    // read.
    EXPECT_TRUE(ReadFile(handle_, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "01.23LB");
    EXPECT_LT(MillisecondsSince(start), 3000.0);
}

TEST_P(ThirdPartyNetworkPort, ModemLinesAreSetWithoutWaitingForAnAnswer) {
    OpenOrFail();
    const auto start = std::chrono::steady_clock::now();
    // Sixty calls share the 500 ms limit, about 8 ms each, so even a short wait per call would
    // show.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(EscapeCommFunction(handle_, SETDTR));
        EXPECT_TRUE(EscapeCommFunction(handle_, SETRTS));
        EXPECT_TRUE(EscapeCommFunction(handle_, CLRRTS));
    }
    // ser2net never answers these for a pseudo-terminal; waiting would take seconds.
    EXPECT_LT(MillisecondsSince(start), 500.0);
    // The cast gives null for ser2net, so the log is checked only where the server offers one.
    if (auto* pyserial = dynamic_cast<PyserialServer*>(server_.get())) {
        EXPECT_TRUE(pyserial->WaitForLog("changed DTR to active", 3000));
    }
    // The stream stays in step: data still goes through.
    SetTimeouts({0, 0, 0, 0, 2000});
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handle_, "W\r", 2, &written, nullptr));
    EXPECT_EQ(DeviceReads(2), "W\r");
}

TEST_P(ThirdPartyNetworkPort, ALostConnectionEndsAReadWithWhatCameAndFailsTheNextWrite) {
    OpenOrFail();
    ASSERT_TRUE(WriteAll(pty_->MasterFd(), "abc"));
    SetTimeouts({0, 0, 5000, 0, 1000});
    // The first byte read says the bytes have crossed; the rest may still be unread in
    // the client's socket when the server goes.
    char buffer[16];
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(handle_, buffer, 1, &read, nullptr));
    ASSERT_EQ(std::string(buffer, read), "a");
    server_->Stop();
    const auto start = std::chrono::steady_clock::now();
    // Asks for 16 bytes when only "bc" remains. Without the lost connection the read would last
    // its full 5 s, so finishing under 3 s shows the disconnect ended it.
    EXPECT_TRUE(ReadFile(handle_, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "bc");
    EXPECT_LT(MillisecondsSince(start), 3000.0);

    // The error code and the count are preset to values the checks reject, so stale results cannot
    // pass.
    SetLastError(0);
    DWORD written = 7;
    EXPECT_FALSE(WriteFile(handle_, "W\r", 2, &written, nullptr));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
}

TEST_P(ThirdPartyNetworkPort, RtsCtsHandshakeHoldsWritesWhileTheServerReportsCtsLow) {
    OpenOrFail();
    SetLine(115200, 8, NOPARITY, ONESTOPBIT, true);
    SetTimeouts({0, 0, 0, 0, 300});
    DWORD written = 0;
    if (!server_->CanModelLines()) {
        // ser2net serving a pseudo-terminal reports every line low once and never again:
        // a server without modem lines must not stop the data.
        EXPECT_TRUE(WriteFile(handle_, "hello", 5, &written, nullptr)) << GetLastError();
        EXPECT_EQ(DeviceReads(5), "hello");
        return;
    }
    // The server logs the notice after sending it, so it waits in the client's socket.
    server_->SetLine("cts", false);
    const auto start = std::chrono::steady_clock::now();
    SetLastError(0);
    // CTS is low, so the write waits out its 300 ms total and fails with nothing counted as
    // written.
    EXPECT_FALSE(WriteFile(handle_, "hello", 5, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
    EXPECT_EQ(written, 0u);
    EXPECT_GE(MillisecondsSince(start), 290.0);
    EXPECT_LT(MillisecondsSince(start), 2000.0);
    // Listens for a further 300 ms to show that no byte of the failed write reached the device.
    EXPECT_EQ(DeviceReads(5, 300), "");

    server_->SetLine("cts", true);
    SetTimeouts({0, 0, 0, 0, 3000});
    EXPECT_TRUE(WriteFile(handle_, "hello", 5, &written, nullptr)) << GetLastError();
    EXPECT_EQ(DeviceReads(5), "hello");
}

TEST_P(ThirdPartyNetworkPort, APortThisProgramHoldsIsRefusedUntilClosed) {
    OpenOrFail();
    // The result is not stored, so handle_ still owns the first connection for the close below.
    EXPECT_EQ(OpenPort(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(CloseHandle(handle_));
    // Cleared so that TearDown does not close the same handle again if no reopen succeeds.
    handle_ = INVALID_HANDLE_VALUE;
    // The server may take a moment to see the old connection end and accept again.
    EXPECT_TRUE(posbench::testing::WaitFor([&] {
        // Each retry stores its result, so the handle that finally opens is closed by TearDown.
        handle_ = OpenPort();
        return handle_ != INVALID_HANDLE_VALUE;
    }));
}

TEST_P(ThirdPartyNetworkPort, TheSerialPortClassOpensItLikeALocalDevice) {
    CSerialPort port;
    // Port number 9 is the registered COM9. CSerialPort opens its own connection, so handle_ stays
    // invalid and TearDown skips it.
    ASSERT_TRUE(port.Open(9, 9600, EvenParity, 7, OneStopBit, NoFlowControl, FALSE));
    DCB dcb;
    ASSERT_TRUE(port.GetState(dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_EQ(dcb.ByteSize, 7);
    EXPECT_EQ(dcb.Parity, EVENPARITY);
    ASSERT_TRUE(port.SetDTR());
    ASSERT_TRUE(port.SetRTS());
    EXPECT_EQ(port.Write("W\r", 2), 2u);
    EXPECT_EQ(DeviceReads(2), "W\r");
    EXPECT_TRUE(port.Close());
}

// ser2net does not answer a stop size its line cannot take.
using Ser2netNetworkPort = ThirdPartyNetworkPort;

// The alias gives this test a suite name of its own, so it is instantiated for ser2net alone while
// sharing the fixture.
TEST_P(Ser2netNetworkPort, ASettingLeftUnansweredFailsInBoundedTimeAndChangesNothing) {
    OpenOrFail();
    // Win32 pairs 1.5 stop bits with 5 data bits, so the request below is a valid combination in
    // itself.
    SetLine(9600, 5, NOPARITY, ONESTOPBIT, false);
    DCB before;
    ASSERT_TRUE(GetCommState(handle_, &before));
    DCB wanted = before;
    wanted.StopBits = ONE5STOPBITS;
    const auto start = std::chrono::steady_clock::now();
    SetLastError(0);
    EXPECT_FALSE(SetCommState(handle_, &wanted));
    EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
    // The lower bound shows the call really waited for an answer; the upper one shows it gave up.
    EXPECT_GE(MillisecondsSince(start), 1500.0);
    EXPECT_LT(MillisecondsSince(start), 5000.0);
    DCB after;
    ASSERT_TRUE(GetCommState(handle_, &after));
    EXPECT_EQ(after, before);
}

// The parameter doubles as the test name's suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Ser2net, Ser2netNetworkPort, ::testing::Values("ser2net"),
                         [](const auto& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Servers, ThirdPartyNetworkPort, ::testing::Values("pyserial", "ser2net"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace posbench::comm::testing
