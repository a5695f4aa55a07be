// A network serial port against a scripted server: the faults third-party servers do not
// make on request (refusing the option, silence, a broken stream), each a clear failure
// within a bounded time.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "platform/comm/comm.h"
#include "platform/comm/telnet_com_port.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"
#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

using namespace telnet;
using Bytes = std::vector<uint8_t>;

void Send(int client, const Bytes& bytes) {
    ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

// Serves the option as a well-behaved server would: agrees, answers each line command
// with its value (9600 8N1 for the questions; dataSizeHeld, when set, for every data
// size) and the purge; sends `after` once the
// client has sent data, and keeps reading until the client goes or `stop` is set.
void AgreeAndServe(int client, const Bytes& after, const std::atomic<bool>& stop,
                   uint8_t dataSizeHeld = 0) {
    Bytes hello;
    AppendNegotiation(hello, kDo, kOptionComPort);
    AppendNegotiation(hello, kWill, kOptionBinary);
    AppendNegotiation(hello, kDo, kOptionBinary);
    Send(client, hello);
    Decoder decoder;
    bool sentAfter = false;
    while (!stop) {
        pollfd watched{client, POLLIN, 0};
        if (::poll(&watched, 1, 50) <= 0) continue;
        uint8_t raw[1024];
        const ssize_t n = ::recv(client, raw, sizeof raw, 0);
        if (n <= 0) return;
        Bytes data;
        std::vector<Message> messages;
        decoder.Feed(std::span<const uint8_t>(raw, static_cast<size_t>(n)), &data, &messages);
        for (const Message& message : messages) {
            if (message.kind != Message::Kind::kSubnegotiation) continue;
            const auto command = ParseComPort(message.payload);
            if (!command) continue;
            Bytes answer;
            const auto code = static_cast<uint8_t>(static_cast<uint8_t>(command->command) + 100);
            switch (command->command) {
                case ComPortCommand::kSetBaudRate:
                    AppendComPortBaudRate(answer, code, command->value ? command->value : 9600);
                    break;
                case ComPortCommand::kSetDataSize:
                    AppendComPortByte(answer, code,
                                      dataSizeHeld     ? dataSizeHeld
                                      : command->value ? command->value
                                                       : 8);
                    break;
                case ComPortCommand::kSetParity:
                case ComPortCommand::kSetStopSize:
                case ComPortCommand::kSetControl:
                    AppendComPortByte(answer, code, command->value ? command->value : 1);
                    break;
                case ComPortCommand::kPurgeData:
                    AppendComPortByte(answer, code, command->value);
                    break;
                default:
                    break;
            }
            Send(client, answer);
        }
        if (!data.empty() && !sentAfter) {
            sentAfter = true;
            Send(client, after);
        }
    }
}

class ScriptedNetworkPort : public PrivateNamespaceTest {
  protected:
    void TearDown() override {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        PrivateNamespaceTest::TearDown();
    }
    HANDLE Open(uint16_t port, const std::string& host = "127.0.0.1") {
        std::string error;
        EXPECT_TRUE(
            RegisterDevice("COM9", "rfc2217://" + host + ":" + std::to_string(port), &error))
            << error;
        return CreateFileA("\\\\.\\COM9", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           0, nullptr);
    }
    // Opens the port on a server and sends a request, so the server goes on with its
    // script; reads wait up to 2 s.
    void OpenAndRequest(uint16_t port) {
        handle_ = Open(port);
        ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
        COMMTIMEOUTS timeouts{0, 0, 2000, 0, 0};
        ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(handle_, "W\r", 2, &written, nullptr));
    }
    static std::string TextOf(DWORD code) {
        char* text = nullptr;
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0,
                       nullptr);
        std::string copy = text ? text : "";
        LocalFree(text);
        return copy;
    }
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

TEST_F(ScriptedNetworkPort, AnOpenThatCannotBeCompletedFailsWithTheSystemsText) {
    struct Case {
        const char* what;
        ScriptedServer::Script script;
        DWORD code;
        int error;
        double atLeastMs;
    };
    const Case cases[] = {
        {"a server that refuses the option",
         [](int client) {
             Send(client, {kIac, kDont, kOptionComPort});
             ReadFor(client, 1000, 3000);
         },
         ERROR_NOT_SUPPORTED, EPROTONOSUPPORT, 0},
        {"a server that says nothing", [](int client) { ReadFor(client, 1000, 3000); },
         ERROR_SEM_TIMEOUT, ETIMEDOUT, 1500},
        {"a server that talks but not of the option",
         [](int client) {
             Send(client, {'l', 'o', 'g', 'i', 'n', ':', ' '});
             ReadFor(client, 1000, 3000);
         },
         ERROR_NOT_SUPPORTED, EPROTONOSUPPORT, 1500},
        {"a server that hangs up at once", [](int) {}, ERROR_DEVICE_NOT_CONNECTED, ECONNRESET, 0},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.script);
        const auto start = std::chrono::steady_clock::now();
        SetLastError(0);
        EXPECT_EQ(Open(server.Port()), INVALID_HANDLE_VALUE) << c.what;
        const double elapsed = MillisecondsSince(start);
        EXPECT_EQ(GetLastError(), c.code) << c.what;
        EXPECT_EQ(TextOf(GetLastError()), std::strerror(c.error)) << c.what;
        EXPECT_GE(elapsed, c.atLeastMs) << c.what;
        EXPECT_LT(elapsed, 5000.0) << c.what;  // never the window's hang
    }
}

TEST_F(ScriptedNetworkPort, ARefusedConnectionReadsAsAMissingDevice) {
    uint16_t port = 0;
    const int fd = BoundLoopbackSocket(&port);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Open(port), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(TextOf(GetLastError()), std::strerror(ECONNREFUSED));
    ::close(fd);
}

TEST_F(ScriptedNetworkPort, AHostNameIsLookedUpAndItsAddressesTriedInTurn) {
    // localhost may come first as ::1, where this server does not listen.
    std::atomic<bool> stop = false;
    ScriptedServer server([&](int client) { AgreeAndServe(client, {}, stop); });
    handle_ = Open(server.Port(), "localhost");
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
    stop = true;
}

TEST_F(ScriptedNetworkPort, TelnetCommandsInsideTheDataAreConsumed) {
    // Data with a NOP, a data mark, a late negotiation, a modem-state notice and an
    // escaped 0xFF among it.
    const Bytes after = {'a',
                         kIac,
                         kNop,
                         'b',
                         kIac,
                         kDm,
                         kIac,
                         kWill,
                         kOptionSuppressGoAhead,
                         'c',
                         kIac,
                         kSb,
                         kOptionComPort,
                         107,
                         0x30,
                         kIac,
                         kSe,
                         kIac,
                         kIac,
                         'd'};
    std::atomic<bool> stop = false;
    ScriptedServer server([&](int client) { AgreeAndServe(client, after, stop); });
    ASSERT_NO_FATAL_FAILURE(OpenAndRequest(server.Port()));
    char buffer[5] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(handle_, buffer, 5, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), std::string("abc\xFF"
                                                     "d"));
    stop = true;
}

TEST_F(ScriptedNetworkPort, AnEndlessSubnegotiationEndsInAFailureNotInUnboundedMemory) {
    Bytes after = {'o', 'k', kIac, kSb, kOptionComPort, 107};
    after.resize(after.size() + 100'000, 0x30);
    std::atomic<bool> stop = false;
    ScriptedServer server([&](int client) { AgreeAndServe(client, after, stop); });
    ASSERT_NO_FATAL_FAILURE(OpenAndRequest(server.Port()));
    DWORD read = 0;
    char buffer[16] = {};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ReadFile(handle_, buffer, sizeof buffer, &read, nullptr));
    EXPECT_LT(MillisecondsSince(start), 1500.0);  // at once, not at the time-out
    EXPECT_EQ(std::string(buffer, read), "ok");
    EXPECT_EQ(TextOf(GetLastError()), std::strerror(EPROTO));
    // The connection is given up: later calls fail too, and closing still works.
    EXPECT_FALSE(WriteFile(handle_, "x", 1, &read, nullptr));
    EXPECT_TRUE(CloseHandle(handle_));
    handle_ = INVALID_HANDLE_VALUE;
    stop = true;
}

TEST_F(ScriptedNetworkPort, SettingsTheServerDoesNotTakeChangeNothing) {
    // A line that only knows 8 data bits, like a pseudo-terminal.
    std::atomic<bool> stop = false;
    ScriptedServer server([&](int client) { AgreeAndServe(client, {}, stop, 8); });
    handle_ = Open(server.Port());
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
    DCB before;
    ASSERT_TRUE(GetCommState(handle_, &before));
    EXPECT_EQ(before.BaudRate, 9600u);

    DCB wanted = before;
    wanted.BaudRate = 19200;
    wanted.ByteSize = 7;
    wanted.Parity = EVENPARITY;
    SetLastError(0);
    EXPECT_FALSE(SetCommState(handle_, &wanted));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ::usleep(200'000);  // the server's answers to the settings put back
    DCB after;
    ASSERT_TRUE(GetCommState(handle_, &after));
    EXPECT_EQ(after, before);

    // What the line can hold is still taken.
    wanted.ByteSize = 8;
    EXPECT_TRUE(SetCommState(handle_, &wanted)) << GetLastError();
    ASSERT_TRUE(GetCommState(handle_, &after));
    EXPECT_EQ(after.BaudRate, 19200u);
    EXPECT_EQ(after.Parity, EVENPARITY);
    stop = true;
}

}  // namespace
}  // namespace posbench::comm::testing
