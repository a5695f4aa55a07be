/*
 * Serves one tool at a time over Telnet with the RFC 2217 port options and passes bytes between it
 * and a device on a socket pair, timed as on a serial wire. Start opens the descriptors and then
 * the thread that runs Serve. Bytes from the tool go through the decoder, the paced queue toDevice
 * and deviceBacklog; bytes from the device go through toTool and the session's out. Other threads
 * set m_stop or m_cts, and a byte in the wake pipe makes the loop look at them.
 */
#include "devices/line/serial_port_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "devices/line/com_port_responder.h"
#include "devices/line/tcp_listener.h"
#include "devices/line/uart_framing.h"
#include "devices/line/wire_time.h"
#include "platform/comm/telnet_com_port.h"

namespace posbench::line {

namespace telnet = comm::telnet;

namespace {

// What the tool may have sent and the device not yet taken before the server stops
// reading from the tool, as a device server's buffer fills.
constexpr std::size_t kToDeviceLimit = 4096;
// What the device may have sent and the tool not yet taken before the server stops
// reading from the device.
constexpr std::size_t kToToolLimit = 65536;

std::uint64_t NowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ull +
           static_cast<std::uint64_t>(now.tv_nsec);
}

std::string Address(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "?";
    unsigned port = 0;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
        return std::string(text) + ":" + std::to_string(port);
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
    return "[" + std::string(text) + "]:" + std::to_string(port);
}

// Leaves -1 in the caller's variable, so a second call does not close a number the system has
// given out again.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

}  // namespace

// m_cts is read from m_config because config has been moved from by then; m_config therefore has
// to be declared before m_cts.
SerialPortServer::SerialPortServer(SerialPortServerConfig config, Log log)
    : m_config(std::move(config)), m_log(std::move(log)), m_cts(m_config.cts) {}

SerialPortServer::~SerialPortServer() {
    Stop();
}

// The thread starts last, since Serve uses the descriptors at once. A failure after the listener
// goes through fail, which closes what was opened so far.
bool SerialPortServer::Start(std::string* error) {
    auto fail = [&](const std::string& what, int code) {
        if (error != nullptr) *error = what + ": " + std::strerror(code);
        Stop();
        return false;
    };
    // A device server's buffers are small: a tool that ignores CTS soon has to wait.
    const int receiveBuffer = 16384;
    m_listener = ListenTcp(m_config.listenAddress, m_config.port, receiveBuffer, &m_port, error);
    if (m_listener < 0) return false;

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return fail("socketpair", errno);
    m_deviceEnd = pair[0];
    m_deviceFd = pair[1];
    ::fcntl(m_deviceEnd, F_SETFL, ::fcntl(m_deviceEnd, F_GETFL) | O_NONBLOCK);
    // A small buffer towards the device, so what it has not read stays on the line.
    const int small = 4096;
    ::setsockopt(m_deviceEnd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ::setsockopt(m_deviceFd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return fail("pipe", errno);
    // Reset before the thread exists, or a Start after a Stop would see the old true and end at
    // once.
    m_stop = false;
    m_thread = std::thread([this] { Serve(); });
    return true;
}

// m_stop is set before the wake byte, so the woken loop sees it, and the join comes before the
// closing, as the thread still uses the descriptors. A second call finds no thread to join and
// only -1 to close.
void SerialPortServer::Stop() {
    if (m_thread.joinable()) {
        m_stop = true;
        Wake();
        m_thread.join();
    }
    for (int* fd : {&m_listener, &m_deviceEnd, &m_deviceFd, &m_wakePipe[0], &m_wakePipe[1]})
        CloseFd(*fd);
}

// Ownership passes to the caller: Stop no longer closes this end, and a second call gives -1.
// Closing it is how the loop learns that the device hung up.
int SerialPortServer::TakeDeviceFd() {
    return std::exchange(m_deviceFd, -1);
}

std::string SerialPortServer::Url() const {
    return ListenerUrl("rfc2217", m_config.listenAddress, m_port);
}

void SerialPortServer::SetClearToSend(bool on) {
    if (m_cts.exchange(on) != on) Wake();
}

// The pipe is non-blocking. When it is full the write fails, and the result can be ignored, as the
// bytes in it already wake the loop.
void SerialPortServer::Wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakePipe[1], &byte, 1);
}

namespace {

// One tool's connection.
struct Session {
    Session(int socket, const LineSettings& line, std::uint8_t modemState, const std::string& noun)
        : fd(socket), responder(line, modemState, "posbench virtual " + noun) {}
    int fd;
    telnet::Decoder decoder;
    ComPortResponder responder;
    std::vector<std::uint8_t> out;  // for the tool, not yet sent
    std::string held;               // sent by the tool under RTS/CTS while CTS was low
    std::optional<LineSettings> loggedLine;
    bool ignoringLogged = false;
};

}  // namespace

void SerialPortServer::Serve() {
    const LineSettings& device = m_config.deviceLine;
    std::optional<Session> session;
    PacedQueue toDevice, toTool;
    std::string deviceBacklog;  // due at the device, not yet taken by its socket
    WireClock toolWire, deviceWire;
    // The CTS state the loop works with and has told the tool; m_cts is the one wanted.
    bool cts = m_cts;
    bool deviceGone = false;

    auto log = [&](const std::string& line) {
        // Runs on the serving thread, so m_log has to be fit to be called from there.
        if (m_log) m_log(line);
    };
    auto modemState = [&]() -> std::uint8_t {
        return static_cast<std::uint8_t>((m_config.dsr ? telnet::kModemDsr : 0) |
                                         (cts ? telnet::kModemCts : 0));
    };
    // toDevice and deviceBacklog are kept, so what the tool sent before it left can still reach
    // the device. toTool is cleared, or the next tool would get bytes meant for this one. Callers
    // have to test session again afterwards.
    auto endSession = [&](const std::string& why) {
        if (!session) return;
        log(why);
        ::close(session->fd);
        session.reset();
        toTool.Clear();
        if (m_dtr) log("DTR off");
        m_dtr = false;
    };
    // Named once per change of the tool's settings, when bytes cross the line.
    auto noteLine = [&](const LineSettings& tool) {
        if (session->loggedLine && *session->loggedLine == tool) return;
        session->loggedLine = tool;
        if (tool == device)
            log("tool sends " + Describe(tool) + ", as the " + m_config.deviceNoun + " expects");
        else
            log("tool sends " + Describe(tool) + ", " + m_config.deviceNoun + " expects " +
                Describe(device));
    };
    // Occupy takes the wire for the whole burst at the tool's frame time, and each byte is due at
    // the burst's start plus its own offset: start 5000000 and atNs 2000000 give 7000000.
    // ReceiveBurst gets the tool's settings as sender and the device's as receiver, so what
    // arrives depends on both.
    auto putOnWire = [&](const std::string& bytes, std::uint64_t now) {
        const LineSettings& tool = session->responder.Port().line;
        noteLine(tool);
        const std::uint64_t start = toolWire.Occupy(now, bytes.size() * FrameNs(tool));
        const Reception got = ReceiveBurst(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size(), tool, device);
        for (const ReceivedByte& byte : got.bytes)
            toDevice.Push(static_cast<char>(byte.value), start + byte.atNs);
    };
    auto fromTool = [&](const std::string& bytes, std::uint64_t now) {
        if (bytes.empty()) return;
        const ToolPort& port = session->responder.Port();
        if (m_config.requireDtr && !port.dtr) {
            if (!session->ignoringLogged) log("ignoring what the tool sends: DTR is low");
            session->ignoringLogged = true;
            return;
        }
        // With anything held already, new bytes go behind it, or they would overtake it on the
        // wire.
        if ((port.line.flow == Flow::RtsCts && !cts) || !session->held.empty()) {
            session->held += bytes;
            return;
        }
        putOnWire(bytes, now);
    };
    auto fromDevice = [&](const std::string& bytes, std::uint64_t now) {
        if (!session) return;  // nothing is attached to the line
        const LineSettings& tool = session->responder.Port().line;
        noteLine(tool);
        // The mirror of putOnWire: the device's frame time fills the wire, and the tool's settings
        // are the receiving ones. Parity and framing errors found on this side are reported to the
        // tool.
        const std::uint64_t start = deviceWire.Occupy(now, bytes.size() * FrameNs(device));
        const Reception got = ReceiveBurst(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size(), device, tool);
        for (const ReceivedByte& byte : got.bytes)
            toTool.Push(static_cast<char>(byte.value), start + byte.atNs);
        const std::uint8_t errors =
            static_cast<std::uint8_t>((got.parityErrors > 0 ? telnet::kLineParity : 0) |
                                      (got.framingErrors > 0 ? telnet::kLineFraming : 0));
        if (errors != 0) session->responder.ReportLineState(errors, session->out);
    };
    auto handleMessage = [&](const telnet::Message& message, std::uint64_t now) {
        // A copy, not a reference, because Handle may change the port and the changes are found by
        // comparing.
        const ToolPort before = session->responder.Port();
        session->responder.Handle(message, session->out);
        const ToolPort& after = session->responder.Port();
        if (after.dtr != before.dtr) {
            log(std::string("DTR ") + OnOff(after.dtr));
            m_dtr = after.dtr;
            if (after.dtr) session->ignoringLogged = false;
        }
        if (after.rts != before.rts) log(std::string("RTS ") + OnOff(after.rts));
        const std::uint8_t purge = session->responder.TakePurge();
        if (purge & telnet::kPurgeReceive) toTool.Clear();
        if (purge & telnet::kPurgeTransmit) {
            session->held.clear();
            toDevice.Clear();
            // Without the reset the next bytes would wait for wire time that the purged ones had
            // taken.
            toolWire.Reset();
        }
        // Flow control turned off: what was held goes now.
        if (after.line.flow != Flow::RtsCts && !session->held.empty()) {
            putOnWire(std::exchange(session->held, {}), now);
        }
    };
    auto fromSocket = [&](const std::uint8_t* bytes, std::size_t size, std::uint64_t now) {
        std::vector<std::uint8_t> data;
        std::vector<telnet::Message> messages;
        std::string run;
        // One byte at a time, so data and requests keep their order (data sent before
        // DTR drops still counts as sent with DTR high).
        for (std::size_t i = 0; i < size && session; ++i) {
            if (!session->decoder.Feed({bytes + i, 1}, &data, &messages)) {
                endSession("tool dropped: malformed Telnet stream");
                return;
            }
            // Data gathers in run until a request completes; run then goes out first, under the
            // old state, and the request is handled after it. With requireDtr and DTR high, the
            // sequence A, B, DTR off, C passes on A and B and drops C.
            run.append(data.begin(), data.end());
            data.clear();
            if (messages.empty()) continue;
            fromTool(std::exchange(run, {}), now);
            for (const telnet::Message& message : messages) handleMessage(message, now);
            messages.clear();
        }
        if (session) fromTool(run, now);
    };

    while (!m_stop) {
        std::uint64_t now = NowNs();
        deviceBacklog += toDevice.TakeDue(now);
        if (deviceGone) deviceBacklog.clear();
        if (!deviceBacklog.empty()) {
            const ssize_t n = ::send(m_deviceEnd, deviceBacklog.data(), deviceBacklog.size(),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) deviceBacklog.erase(0, static_cast<std::size_t>(n));
        }
        // While the responder is suspended, data stays in toTool, but what is already in out, such
        // as replies, is still sent below.
        if (session && !session->responder.Suspended()) {
            const std::string due = toTool.TakeDue(now);
            telnet::AppendData(session->out,
                               {reinterpret_cast<const std::uint8_t*>(due.data()), due.size()});
        }
        if (session && !session->out.empty()) {
            const ssize_t n = ::send(session->fd, session->out.data(), session->out.size(),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                session->out.erase(session->out.begin(), session->out.begin() + n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                endSession("tool connection lost: " + std::string(std::strerror(errno)));
        }

        // The device went away: what it sent before still reaches the tool, then the
        // line drops.
        if (deviceGone && (!session || (toTool.Empty() && session->out.empty()))) {
            endSession("the " + m_config.deviceNoun + " hung up: line dropped");
            break;
        }

        pollfd fds[4] = {};
        enum { kWake, kListener, kDevice, kClient };
        fds[kWake] = {m_wakePipe[0], POLLIN, 0};
        fds[kListener] = {m_listener, POLLIN, 0};
        // Counts bytes not yet due as well as those ready to send. The limit is tested before the
        // read, so one read of up to 4096 bytes can carry the total past it.
        const std::size_t towardsTool = toTool.Size() + (session ? session->out.size() : 0);
        // poll skips a negative descriptor; a device end that hung up would otherwise report it on
        // each pass and keep the loop spinning.
        fds[kDevice] = {deviceGone ? -1 : m_deviceEnd,
                        static_cast<short>((towardsTool < kToToolLimit ? POLLIN : 0) |
                                           (deviceBacklog.empty() ? 0 : POLLOUT)),
                        0};
        nfds_t count = 3;
        if (session) {
            // The three places where the tool's bytes can wait. From 4096 on POLLIN is left out,
            // so TCP's buffers fill and the tool has to wait; POLLRDHUP stays, so its leaving is
            // still noticed.
            const std::size_t towardsDevice =
                session->held.size() + toDevice.Size() + deviceBacklog.size();
            fds[kClient] = {
                session->fd,
                static_cast<short>(POLLRDHUP | (towardsDevice < kToDeviceLimit ? POLLIN : 0) |
                                   (session->out.empty() ? 0 : POLLOUT)),
                0};
            count = 4;
        }
        // The earlier due time of the two queues sets the timeout; with none the loop sleeps until
        // a descriptor is ready. A suspended toTool is left out, since its past due times would
        // give a timeout of 0 over and over.
        std::optional<std::uint64_t> due;
        if (!toDevice.Empty()) due = toDevice.NextDue();
        if (session && !session->responder.Suspended() && !toTool.Empty())
            due = due ? std::min(*due, toTool.NextDue()) : toTool.NextDue();
        timespec wait{};
        if (due) {
            // A time already past gives 0, as the unsigned difference would wrap. 1500000000 ns
            // left become 1 s and 500000000 ns.
            const std::uint64_t left = *due > now ? *due - now : 0;
            wait.tv_sec = static_cast<time_t>(left / 1000000000ull);
            wait.tv_nsec = static_cast<long>(left % 1000000000ull);
        }
        if (::ppoll(fds, count, due ? &wait : nullptr, nullptr) < 0) {
            if (errno == EINTR) continue;
            log("stopped: " + std::string(std::strerror(errno)));
            break;
        }
        now = NowNs();

        if (fds[kWake].revents != 0) {
            char drain[64];
            // The pipe is emptied before m_cts is read: a change after that read puts in a new
            // byte and wakes the next pass. Two quick changes that cancel out are not reported to
            // the tool.
            while (::read(m_wakePipe[0], drain, sizeof drain) > 0) {
            }
            if (m_stop) break;
            const bool wanted = m_cts;
            if (wanted != cts) {
                cts = wanted;
                if (session) {
                    session->responder.SetModemState(modemState(), session->out);
                    if (cts && !session->held.empty())
                        putOnWire(std::exchange(session->held, {}), now);
                }
            }
        }
        if (fds[kListener].revents & POLLIN) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int fd = ::accept4(m_listener, reinterpret_cast<sockaddr*>(&peer), &length,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
            // A second tool is accepted and closed at once, so it is turned away rather than left
            // waiting in the listen queue.
            if (fd >= 0 && session) {
                log("refused " + Address(peer) + ": the line is in use");
                ::close(fd);
            } else if (fd >= 0) {
                const int yes = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                session.emplace(fd, device, modemState(), m_config.deviceNoun);
                log("tool connected from " + Address(peer));
            }
        }
        // A tool accepted just above was not in this poll: count is still 3.
        if (session && count == 4 && fds[kClient].revents != 0) {
            const short events = fds[kClient].revents;
            // POLLIN is looked at before the hang-up events, so when both come together the data
            // is read first and the close shows up as n == 0.
            if (events & POLLIN) {
                std::uint8_t buffer[4096];
                const ssize_t n = ::recv(session->fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (n > 0)
                    fromSocket(buffer, static_cast<std::size_t>(n), now);
                else if (n == 0)
                    endSession("tool disconnected");
                else if (errno != EAGAIN && errno != EINTR)
                    endSession("tool connection lost: " + std::string(std::strerror(errno)));
            } else if (events & (POLLRDHUP | POLLHUP | POLLERR)) {
                endSession("tool disconnected");
            }
        }
        // n == 0 means the device closed its end. deviceGone does not end the loop by itself: the
        // test near the top first lets toTool and out run empty.
        if (!deviceGone && (fds[kDevice].revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = ::read(m_deviceEnd, buffer, sizeof buffer);
            if (n > 0)
                fromDevice(std::string(buffer, static_cast<std::size_t>(n)), now);
            else if (n == 0)
                deviceGone = true;
        } else if (fds[kDevice].revents & (POLLHUP | POLLERR)) {
            deviceGone = true;
        }
    }
    // A session is still open here after Stop or a failed poll; when the device hung up,
    // endSession has closed it already.
    if (session) ::close(session->fd);
    // A device that hung up takes its port with it.
    CloseFd(m_listener);
}

}  // namespace posbench::line
