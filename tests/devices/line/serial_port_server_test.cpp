// The network serial port in front of a device, driven by a raw Telnet client: what the
// pyserial tests do not reach (purge, suspend, a device that hangs up, wire time).
#include "devices/line/serial_port_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/comm/telnet_com_port.h"

namespace posbench::line {
namespace {

namespace telnet = comm::telnet;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// A tool's end: connects, speaks Telnet, keeps what the server sends apart as data and
// COM-PORT answers.
class RawTool {
  public:
    // ASSERT_* cannot be used in a constructor, so the outcome is kept in connected, and the tests
    // assert that before they send.
    explicit RawTool(std::uint16_t port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawTool() { Close(); }
    // Resetting m_fd lets the destructor call this again without closing a descriptor number that
    // may by then belong to something else.
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    void Send(const Bytes& bytes) {
        // With MSG_NOSIGNAL, sending to a server that has dropped the line fails this assertion; a
        // SIGPIPE would end the whole test program.
        ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    void SendData(const std::string& text) {
        Bytes bytes;
        // The text is encoded because a raw 0xFF would be read as Telnet's IAC and start a
        // command.
        telnet::AppendData(bytes,
                           {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        Send(bytes);
    }
    void SendComPort(std::uint8_t code, std::uint8_t value) {
        Bytes bytes;
        telnet::AppendComPortByte(bytes, code, value);
        Send(bytes);
    }
    // Reads until until() holds, the connection ends, or the (generous) time is up.
    template <typename Until>
    bool ReadUntil(Until until, int ms = 5000) {
        // One deadline covers the whole call, so traffic that does not satisfy until() cannot
        // stretch the wait.
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (!until()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            // When time is up or the line is closed, the condition itself is the result. A caller
            // can therefore wait for closed and still get true.
            if (left <= 0 || closed) return until();
            pollfd wait = {m_fd, POLLIN, 0};
            // A timeout and an interrupted poll both go round again, where the time left is worked
            // out afresh.
            if (::poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
            std::uint8_t buffer[512];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                // An orderly end (0) and an error (negative) both count as closed. The loop then
                // asks until() once more before giving up.
                closed = true;
                continue;
            }
            std::vector<std::uint8_t> bytes;
            std::vector<telnet::Message> got;
            // The decoder is a member because TCP may cut a Telnet sequence anywhere; what one
            // read leaves unfinished can be completed by the next.
            m_decoder.Feed({buffer, static_cast<std::size_t>(n)}, &bytes, &got);
            data.append(bytes.begin(), bytes.end());
            for (auto& message : got) messages.push_back(message);
        }
        return true;
    }

    bool connected = false;
    bool closed = false;
    std::string data;
    std::vector<telnet::Message> messages;

  private:
    int m_fd = -1;
    telnet::Decoder m_decoder;
};

// The device's end, read and written by the test.
std::string ReadDevice(int fd, std::size_t count, int ms) {
    // Gives back what arrived, which may be fewer than count bytes at the deadline or more when
    // one read brings extra. Callers judge the result by its size or content.
    std::string got;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (got.size() < count && Clock::now() < deadline) {
        pollfd wait = {fd, POLLIN, 0};
        // Short polls keep the overrun past the deadline to about 20 ms.
        if (::poll(&wait, 1, 20) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

// A test calls Start first, then plays both ends: RawTool on the network side and m_device on the
// device side. The log callback and Log() share m_log under m_lock, since the server may write
// while the test reads.
class ServerTest : public ::testing::Test {
  protected:
    void Start(LineSettings line) {
        SerialPortServerConfig config;
        config.deviceLine = line;
        config.deviceNoun = "scale";
        m_server = std::make_unique<SerialPortServer>(config, [this](const std::string& text) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_log += text + "\n";
        });
        std::string error;
        ASSERT_TRUE(m_server->Start(&error)) << error;
        m_device = m_server->TakeDeviceFd();
        ASSERT_GE(m_device, 0);
        EXPECT_EQ(m_server->TakeDeviceFd(), -1) << "taken once";
    }
    // The server stops first because its callback uses m_lock and m_log, which are declared after
    // m_server and so are destroyed before it.
    void TearDown() override {
        if (m_server) m_server->Stop();
        if (m_device >= 0) ::close(m_device);
    }
    std::string Log() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_log;
    }

    std::unique_ptr<SerialPortServer> m_server;
    int m_device = -1;
    std::mutex m_lock;
    std::string m_log;
};

// Only the rate is set. The other settings keep their defaults, which the log check for "9600 8N1"
// relies on.
LineSettings Line(std::uint32_t baud) {
    LineSettings line;
    line.baud = baud;
    return line;
}

TEST_F(ServerTest, ListensOnLoopbackAndNamesItsUrl) {
    Start(Line(9600));
    EXPECT_GT(m_server->Port(), 0);
    EXPECT_EQ(m_server->Url(), "rfc2217://127.0.0.1:" + std::to_string(m_server->Port()));
}

TEST_F(ServerTest, BytesTakeTheirWireTimeAndKeepEveryValue) {
    Start(Line(9600));
    RawTool tool(m_server->Port());
    ASSERT_TRUE(tool.connected);
    // All 256 values, because Telnet gives some of them a meaning of their own: 0xFF is IAC, and
    // CR and NUL have special rules.
    std::string every;
    for (int value = 0; value < 256; ++value) every += static_cast<char>(value);
    const auto sent = Clock::now();
    tool.SendData(every);
    const std::string got = ReadDevice(m_device, every.size(), 10000);
    const auto took = Clock::now() - sent;
    EXPECT_EQ(got, every);
    // 256 frames of 10 bits at 9600 baud: 266.7 ms at the least.
    EXPECT_GE(took, std::chrono::milliseconds(260));

    ASSERT_EQ(::write(m_device, every.data(), every.size()), 256);
    ASSERT_TRUE(tool.ReadUntil([&] { return tool.data.size() >= every.size(); }, 10000));
    EXPECT_EQ(tool.data, every);
    EXPECT_NE(Log().find("tool sends 9600 8N1, as the scale expects"), std::string::npos) << Log();
}

TEST_F(ServerTest, PurgeDropsWhatIsStillOnTheWire) {
    Start(Line(1200));  // 200 bytes take 1.67 s
    RawTool tool(m_server->Port());
    ASSERT_TRUE(tool.connected);
    tool.SendData(std::string(200, 'x'));
    // The first byte shows that the burst is being paced out. At 1200 baud the next one is 8.3 ms
    // behind, so the read gets a single "x" and the purge finds most of the 200 still waiting.
    EXPECT_EQ(ReadDevice(m_device, 1, 2000), "x");
    tool.SendComPort(12, telnet::kPurgeTransmit);
    ASSERT_TRUE(tool.ReadUntil([&] { return !tool.messages.empty(); }));
    // An answer carries the request's code plus 100, here 12 + 100 = 112, followed by the value
    // that was asked for.
    EXPECT_EQ(tool.messages[0].payload, (Bytes{112, 2}));
    // Long after all 200 would have arrived, the purged ones have not.
    EXPECT_LT(ReadDevice(m_device, 199, 2500).size(), 199u);
}

TEST_F(ServerTest, SuspendHoldsWhatTheDeviceSendsUntilResume) {
    // At this rate four bytes need only about 0.35 ms, so 300 ms of silence can only come from the
    // suspend.
    Start(Line(115200));
    RawTool tool(m_server->Port());
    ASSERT_TRUE(tool.connected);
    tool.Send({0xFF, 0xFA, 0x2C, 8, 0xFF, 0xF0});  // FLOWCONTROL-SUSPEND
    // The request is taken before the device speaks: a round trip through SIGNATURE.
    tool.Send({0xFF, 0xFA, 0x2C, 0, 0xFF, 0xF0});
    // Requests on one connection arrive in order, so an answer to the second shows that the
    // suspend before it has been read.
    ASSERT_TRUE(tool.ReadUntil([&] { return !tool.messages.empty(); }));
    ASSERT_EQ(::write(m_device, "held", 4), 4);
    // The result is ignored: running into the 300 ms limit is the expected outcome.
    tool.ReadUntil([&] { return !tool.data.empty(); }, 300);
    EXPECT_EQ(tool.data, "");
    tool.Send({0xFF, 0xFA, 0x2C, 9, 0xFF, 0xF0});  // FLOWCONTROL-RESUME
    ASSERT_TRUE(tool.ReadUntil([&] { return tool.data.size() >= 4; }));
    EXPECT_EQ(tool.data, "held");
}

TEST_F(ServerTest, CtsChangesReachTheToolAndAHangUpDropsTheLineAfterItsBytes) {
    Start(Line(9600));
    RawTool tool(m_server->Port());
    ASSERT_TRUE(tool.connected);
    tool.Send({0xFF, 0xFB, 0x2C});  // WILL COM-PORT
    // Picks the modem state notices (107 = 7 + 100) out of everything received so far, leaving out
    // option negotiation. It rescans all messages on each call, so a notice that came during an
    // earlier wait still counts.
    auto modemStates = [&] {
        std::vector<std::uint8_t> states;
        for (const auto& m : tool.messages)
            if (m.kind == telnet::Message::Kind::kSubnegotiation && m.payload.size() == 2 &&
                m.payload[0] == 107)
                states.push_back(m.payload[1]);
        return states;
    };
    ASSERT_TRUE(tool.ReadUntil([&] { return modemStates().size() == 1; }));
    // 0x30 is 0x10 (CTS) plus 0x20 (DSR); the low four bits, which flag changes, are clear.
    EXPECT_EQ(modemStates()[0], 0x30) << "CTS and DSR";
    m_server->SetClearToSend(false);
    ASSERT_TRUE(tool.ReadUntil([&] { return modemStates().size() == 2; }));
    // 0x21 is 0x20 (DSR still on) plus 0x01 (CTS changed); 0x10 is gone because CTS is now off.
    EXPECT_EQ(modemStates()[1], 0x21) << "DSR, CTS changed";

    // The device sends its last bytes and goes away: they arrive, then the line drops.
    ASSERT_EQ(::write(m_device, "bye", 3), 3);
    ::close(m_device);
    // Keeps TearDown from closing the same descriptor number a second time.
    m_device = -1;
    // Three bytes take about 3.1 ms at 9600 baud, so the server must hold the connection open
    // until they are delivered.
    ASSERT_TRUE(tool.ReadUntil([&] { return tool.closed; }));
    EXPECT_EQ(tool.data, "bye");
    EXPECT_NE(Log().find("the scale hung up: line dropped"), std::string::npos) << Log();
}

}  // namespace
}  // namespace posbench::line
