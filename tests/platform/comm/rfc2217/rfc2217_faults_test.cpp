// A network serial port against a scripted server: the faults third-party servers do not
// make on request (refusing the option, silence, a broken stream), each a clear failure
// within a bounded time.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/comm/comm.h"
#include "platform/comm/posix/rfc2217_session.h"
#include "platform/comm/telnet_com_port.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"
#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;
using posbench::testing::WaitFor;

using namespace telnet;
using Bytes = std::vector<uint8_t>;

void Send(int client, const Bytes& bytes) {
    ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

// How a scripted server behaves; the defaults are a well-behaved server's.
struct Behaviour {
    Bytes onConnect = {};      // sent with the agreement, before any answer
    Bytes after = {};          // sent once the client has sent data
    uint8_t dataSizeHeld = 0;  // the only data size its line takes (0: any)
    int baudPerMille = 1000;   // the rate it holds against the rate asked
    bool answersPurge = true;
    Bytes beforePurgeAnswer = {};  // sent with the purge answer, in the same segment
    Bytes behindPurgeAnswer = {};
    bool echoesClientCodes = false;  // sends the client's commands back and answers none
};

// A server that agrees to the option and answers each line command with its value
// (9600 8N1 for the questions) and the purge, as its Behaviour says; it reads until the
// client goes or the object is destroyed, so a failed assertion with the port still open
// ends the test instead of hanging it.
class BehavingServer {
  public:
    explicit BehavingServer(Behaviour behaviour = {}) : behaviour_(std::move(behaviour)) {}
    ~BehavingServer() { stop_ = true; }
    uint16_t Port() const { return server_.Port(); }
    // Answers to line settings (rate, data size, parity, stop size, flow) sent so far.
    int LineAnswers() const { return lineAnswers_; }
    // While paused the server reads nothing, so the client's writes fill the sockets.
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    // Data bytes read so far, and raw bytes waiting in the server's receive queue.
    size_t DataReceived() const { return dataReceived_; }
    int Unread() const {
        int queued = -1;
        ::ioctl(client_, FIONREAD, &queued);
        return queued;
    }
    // True once the client's end is closed and all of it read.
    bool Ended() const { return ended_; }

  private:
    void Serve(int client) {
        client_ = client;
        Read(client);
        ended_ = true;
    }
    void Read(int client) {
        Bytes hello;
        AppendNegotiation(hello, kDo, kOptionComPort);
        AppendNegotiation(hello, kWill, kOptionBinary);
        AppendNegotiation(hello, kDo, kOptionBinary);
        hello.insert(hello.end(), behaviour_.onConnect.begin(), behaviour_.onConnect.end());
        Send(client, hello);
        Decoder decoder;
        bool sentAfter = false;
        while (!stop_) {
            if (paused_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pollfd watched{client, POLLIN, 0};
            if (::poll(&watched, 1, 50) <= 0) continue;
            uint8_t raw[1024];
            const ssize_t n = ::recv(client, raw, sizeof raw, 0);
            if (n <= 0) return;
            Bytes data;
            std::vector<Message> messages;
            decoder.Feed(std::span<const uint8_t>(raw, static_cast<size_t>(n)), &data, &messages);
            dataReceived_ += data.size();
            for (const Message& message : messages) {
                if (message.kind == Message::Kind::kSubnegotiation) Answer(client, message);
            }
            if (!data.empty() && !sentAfter) {
                sentAfter = true;
                Send(client, behaviour_.after);
            }
        }
    }
    void Answer(int client, const Message& message) {
        const auto command = ParseComPort(message.payload);
        if (!command || message.payload.empty()) return;
        Bytes answer;
        if (behaviour_.echoesClientCodes) {
            AppendComPort(answer, message.payload[0], std::span(message.payload).subspan(1));
            Send(client, answer);
            return;
        }
        const auto code = static_cast<uint8_t>(static_cast<uint8_t>(command->command) + 100);
        switch (command->command) {
            case ComPortCommand::kSetBaudRate:
                AppendComPortBaudRate(answer, code,
                                      command->value
                                          ? static_cast<uint32_t>(uint64_t{command->value} *
                                                                  behaviour_.baudPerMille / 1000)
                                          : 9600);
                break;
            case ComPortCommand::kSetDataSize:
                AppendComPortByte(answer, code,
                                  behaviour_.dataSizeHeld ? behaviour_.dataSizeHeld
                                  : command->value        ? command->value
                                                          : 8);
                break;
            case ComPortCommand::kSetParity:
            case ComPortCommand::kSetStopSize:
            case ComPortCommand::kSetControl:
                AppendComPortByte(answer, code, command->value ? command->value : 1);
                break;
            case ComPortCommand::kPurgeData:
                if (!behaviour_.answersPurge) return;
                answer = behaviour_.beforePurgeAnswer;
                AppendComPortByte(answer, code, command->value);
                answer.insert(answer.end(), behaviour_.behindPurgeAnswer.begin(),
                              behaviour_.behindPurgeAnswer.end());
                break;
            default:
                break;
        }
        Send(client, answer);
        if (command->command <= ComPortCommand::kSetControl) ++lineAnswers_;
    }

    const Behaviour behaviour_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> lineAnswers_ = 0;
    std::atomic<bool> paused_ = false;
    std::atomic<size_t> dataReceived_ = 0;
    std::atomic<int> client_ = -1;
    std::atomic<bool> ended_ = false;
    ScriptedServer server_{[this](int client) { Serve(client); }};  // last: joined first
};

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
    BehavingServer server;
    handle_ = Open(server.Port(), "localhost");
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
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
    BehavingServer server({.after = after});
    ASSERT_NO_FATAL_FAILURE(OpenAndRequest(server.Port()));
    char buffer[5] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(handle_, buffer, 5, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), std::string("abc\xFF"
                                                     "d"));
}

TEST_F(ScriptedNetworkPort, AnEndlessSubnegotiationEndsInAFailureNotInUnboundedMemory) {
    Bytes after = {'o', 'k', kIac, kSb, kOptionComPort, 107};
    after.resize(after.size() + 100'000, 0x30);
    BehavingServer server({.after = after});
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
}

TEST_F(ScriptedNetworkPort, SettingsTheServerDoesNotTakeChangeNothing) {
    // A line that only knows 8 data bits, like a pseudo-terminal.
    BehavingServer server({.dataSizeHeld = 8});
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
    // The server's late answers to the settings put back change nothing either: five
    // each for the open's questions, the wanted line and the old one.
    EXPECT_TRUE(WaitFor([&] { return server.LineAnswers() >= 15; }));
    DCB after;
    ASSERT_TRUE(GetCommState(handle_, &after));
    EXPECT_EQ(after, before);

    // What the line can hold is still taken.
    wanted.ByteSize = 8;
    EXPECT_TRUE(SetCommState(handle_, &wanted)) << GetLastError();
    ASSERT_TRUE(GetCommState(handle_, &after));
    EXPECT_EQ(after.BaudRate, 19200u);
    EXPECT_EQ(after.Parity, EVENPARITY);
}

// Servers that answer wrongly or not at all, each against what the client must still
// get right: the data it reads and the line it reports.
TEST_F(ScriptedNetworkPort, AMisbehavingServerLeavesTheDataAndTheLineRight) {
    const Bytes stale = {'o', 'l', 'd'};
    const Bytes fresh = {'n', 'e', 'w'};
    struct Case {
        const char* what;
        Behaviour behaviour;
        std::function<void(HANDLE)> check;
    };
    // The first three bytes read after the open (with a request sent).
    auto reads = [](const std::string& expected) {
        return [expected](HANDLE handle) {
            COMMTIMEOUTS timeouts{0, 0, 2000, 0, 0};
            ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));
            DWORD done = 0;
            ASSERT_TRUE(WriteFile(handle, "W\r", 2, &done, nullptr));
            char buffer[3] = {};
            EXPECT_TRUE(ReadFile(handle, buffer, sizeof buffer, &done, nullptr));
            EXPECT_EQ(std::string(buffer, done), expected);
        };
    };
    // Asking for 19200 baud is taken, and the rate the line holds reported; or refused.
    // (After a refusal the old rate is put back, and what the server answers to that may
    // come in at any time.)
    auto asksFor19200 = [](BOOL taken, DWORD reported = 0) {
        return [=](HANDLE handle) {
            DCB dcb;
            ASSERT_TRUE(GetCommState(handle, &dcb));
            dcb.BaudRate = 19200;
            SetLastError(0);
            EXPECT_EQ(SetCommState(handle, &dcb), taken);
            if (!taken) {
                EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
                return;
            }
            ASSERT_TRUE(GetCommState(handle, &dcb));
            EXPECT_EQ(dcb.BaudRate, reported);
        };
    };
    const Case cases[] = {
        {"data before and behind the purge answer in one segment",
         {.beforePurgeAnswer = stale, .behindPurgeAnswer = fresh},
         reads("new")},
        {"a purge never answered, with data from before it",
         {.onConnect = stale, .after = fresh, .answersPurge = false},
         reads("new")},
        {"the client's own codes echoed back, no answers",
         {.echoesClientCodes = true},
         [](HANDLE handle) {
             DCB dcb;
             ASSERT_TRUE(GetCommState(handle, &dcb));
             EXPECT_EQ(dcb.BaudRate, 9600u) << "an echo of a question read as the answer";
             EXPECT_EQ(dcb.ByteSize, 8);
             EXPECT_EQ(dcb.Parity, NOPARITY);
             EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
         }},
        {"a rate 1 % off: the nearest the line has",
         {.baudPerMille = 1010},
         asksFor19200(TRUE, 19392)},
        {"a rate 10 % off: refused", {.baudPerMille = 900}, asksFor19200(FALSE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BehavingServer server(c.behaviour);
        handle_ = Open(server.Port());
        ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
        c.check(handle_);
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
}

// A job whose write timed out was reported failed: what it left in the socket must not
// reach the server after the close, as a serial line's close drops its unsent output.
// A job that was written, closed at once, still arrives whole.
TEST_F(ScriptedNetworkPort, OnlyAFailedJobLosesItsTailAtTheClose) {
    {
        BehavingServer server;
        handle_ = Open(server.Port());
        ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
        const std::string job(4 << 20, 'a');
        DWORD written = 0;
        ASSERT_TRUE(
            WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
        EXPECT_TRUE(CloseHandle(handle_));
        handle_ = INVALID_HANDLE_VALUE;
        EXPECT_TRUE(WaitFor([&] { return server.Ended(); }));
        EXPECT_EQ(server.DataReceived(), job.size()) << "a finished job lost bytes";
    }
    BehavingServer server;
    handle_ = Open(server.Port());
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
    COMMTIMEOUTS timeouts{0, 0, 0, 0, 500};
    ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));
    server.Pause();
    // More than both sockets' buffers can hold.
    const std::string job(16 << 20, 'x');
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(handle_, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
    const size_t arrived = server.DataReceived() + static_cast<size_t>(server.Unread());
    EXPECT_TRUE(CloseHandle(handle_));
    handle_ = INVALID_HANDLE_VALUE;
    server.Resume();
    EXPECT_TRUE(WaitFor([&] { return server.Ended(); }));
    EXPECT_LE(server.DataReceived(), arrived) << "the failed job's tail arrived after the close";
    std::printf("failed job: %zu bytes had arrived at the close, %zu in all\n", arrived,
                server.DataReceived());
}

// The client's socket fills while the server reads nothing: a send that ends inside a
// doubled 0xFF keeps the second half, and the server gets each data byte once.
TEST(Rfc2217Session, ADoubled0xFFCutByAFullSocketIsCompletedLater) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    // With an odd buffer size the kernel takes pieces of odd size (4033 bytes of a
    // 4096-byte send here), so a full socket cuts a pair.
    const int small = 4097;
    ::setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    Rfc2217Session session(pair[0]);
    const Bytes data(2048, kIac);
    Decoder decoder;
    Bytes received;
    std::vector<Message> messages;
    size_t taken = 0;
    int cuts = 0;
    for (int round = 0; round < 200 && cuts < 5; ++round) {
        // Fill the socket until it takes no more.
        for (;;) {
            const long n = session.SendData(data.data(), data.size());
            ASSERT_GE(n, 0) << std::strerror(errno);
            taken += static_cast<size_t>(n);
            if (!session.OutboxEmpty()) ++cuts;
            if (n < static_cast<long>(data.size()) || !session.OutboxEmpty()) break;
        }
        // The server reads all there is; what was held back goes out after.
        for (;;) {
            uint8_t raw[65536];
            const ssize_t n = ::recv(pair[1], raw, sizeof raw, MSG_DONTWAIT);
            if (n > 0) {
                ASSERT_TRUE(decoder.Feed(std::span<const uint8_t>(raw, static_cast<size_t>(n)),
                                         &received, &messages));
                continue;
            }
            if (session.OutboxEmpty()) break;
            ASSERT_NE(session.Flush(), Rfc2217Session::Io::kFailed);
        }
    }
    EXPECT_GT(cuts, 0) << "no send ended inside a doubled 0xFF";
    EXPECT_TRUE(messages.empty()) << "a data byte was read as a command";
    EXPECT_EQ(received.size(), taken);
    EXPECT_EQ(received, Bytes(received.size(), kIac));
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace
}  // namespace posbench::comm::testing
