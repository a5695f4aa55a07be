/*
 * Runs a simulated scale on a device line. Start opens the line, makes the stop pipe and the name,
 * then launches the thread that runs Serve. Serve polls line and pipe together, hands what it
 * reads to the responder and sends each reply through SendReply and WriteAll, which apply the
 * configured delay, pause and byte budget. A byte in the stop pipe cuts short each of the thread's
 * waits, so Stop can join it before closing anything.
 */
#include "devices/virtual-scale/virtual_scale.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "devices/line/attached_tty.h"

namespace posbench::vscale {

namespace {

std::string Printable(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        char piece[8];
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c >= 0x20 && c < 0x7F)
            text += static_cast<char>(c);
        else {
            // Since c is unsigned, a high byte such as 0xFF prints as \xFF and not sign-extended
            // to eight digits, which would not fit in piece.
            std::snprintf(piece, sizeof piece, "\\x%02X", c);
            text += piece;
        }
    }
    return text;
}

std::string Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder is the part within the current second: 1700000000042 % 1000 gives 42, printed
    // as .042.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(ms));
    return text;
}

constexpr int kHangUpGraceMs = 30;

}  // namespace

VirtualScale::VirtualScale(std::string name, ScaleSettings settings, std::ostream* log,
                           ScaleLine line)
    : m_name(std::move(name)),
      m_settings(settings),
      m_responder(settings),
      m_log(log),
      m_lineOptions(std::move(line)) {}

VirtualScale::~VirtualScale() {
    Stop();
}

bool VirtualScale::Start(std::string* error) {
    posbench::line::DeviceLineRequest request;
    request.network = m_lineOptions.network;
    request.deviceNoun = "scale";
    request.requireDtr = m_lineOptions.needDtr;
    request.log = [this](const std::string& line) { Log(line); };
    m_line = posbench::line::OpenDeviceLine(request, error);
    if (!m_line) {
        Stop();
        return false;
    }
    m_slavePath = m_line->Target();
    if (!m_line->Named()) m_lineNotes = m_line->LineNote();
    ::fcntl(m_line->Fd(), F_SETFL, ::fcntl(m_line->Fd(), F_GETFL) | O_NONBLOCK);
    if (::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        if (error != nullptr) *error = std::string("pipe: ") + std::strerror(errno);
        Stop();
        return false;
    }
    // The entry points at the line's target, so the line must be open first. If making it fails,
    // Stop releases the line and the pipe; no thread is running yet, so nothing is joined.
    if (m_line->Named()) {
        const auto made = m_entry.Make(m_name, m_slavePath, error);
        m_nameTaken = made == posbench::line::DeviceName::Made::kTaken;
        if (made != posbench::line::DeviceName::Made::kMade) {
            Stop();
            return false;
        }
    }
    // Started last, because Serve uses the line and the stop pipe without checking that they
    // exist.
    m_thread = std::thread([this] { Serve(); });
    return true;
}

// Also cleans up after a Start that failed halfway: each step first checks that its part exists,
// and the pipe ends go back to -1 so that a second call, such as the destructor's, does not close
// them again.
void VirtualScale::Stop() {
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] ssize_t n = ::write(m_stopPipe[1], &stop, 1);
        m_thread.join();
    }
    if (m_entry.IsMade()) m_nameRemoved = m_entry.Remove();
    if (m_line) m_line->Close();
    for (int* fd : {&m_stopPipe[0], &m_stopPipe[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

std::string VirtualScale::Received() const {
    // The copy is made under the lock, as Serve may be appending at the same moment.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

void VirtualScale::Serve() {
    while (!m_hungUp) {
        pollfd fds[2] = {{m_line->Fd(), POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The stop pipe is looked at first, so a stop wins over requests still waiting on the
        // line.
        if (fds[1].revents != 0) return;
        if (fds[0].revents == 0) continue;
        char buffer[256];
        const ssize_t n = ::read(m_line->Fd(), buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0 && m_line->Lost() == posbench::line::LineLoss::kLineGone) {
            Log(posbench::line::kHungUp);
            m_lineLost = true;
            m_hungUp = true;
            return;
        }
        if (n <= 0) {
            // No tool has the line open: the master reads as hung up until one opens it
            // again. Look again shortly; never spin on it.
            if (!Sleep(10)) return;
            continue;
        }
        const std::string bytes(buffer, static_cast<std::size_t>(n));
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_received += bytes;
        }
        for (const NciExchange& exchange : m_responder.Feed(bytes)) {
            Log("request \"" + Printable(exchange.request) + "\"");
            if (exchange.reply.empty()) {
                Log("silent");
                continue;
            }
            // False means a stop, a failed write or a spent budget. Each ends the thread, and the
            // reply goes unlogged even if part of it was sent.
            if (!SendReply(exchange.reply)) return;
            Log("reply \"" + Printable(exchange.reply) + "\"");
        }
    }
}

bool VirtualScale::SendReply(const std::string& reply) {
    if (m_settings.delayMs > 0 && !Sleep(m_settings.delayMs)) return false;
    std::size_t from = 0;
    // With pauseAfter 5, a 16-byte reply goes out as 5 bytes, the pause, then 11. At 0 the pause
    // precedes the first byte; at the reply's length or more there is none.
    if (m_settings.pauseAfter >= 0 &&
        static_cast<std::size_t>(m_settings.pauseAfter) < reply.size()) {
        from = static_cast<std::size_t>(m_settings.pauseAfter);
        if (!WriteAll(reply.data(), from)) return false;
        if (!Sleep(m_settings.pauseMs)) return false;
    }
    return WriteAll(reply.data() + from, reply.size() - from);
}

bool VirtualScale::WriteAll(const char* data, std::size_t length) {
    while (length > 0) {
        std::size_t chunk = length;
        if (m_settings.hangupAfter >= 0) {
            // m_sent runs on across replies. With hangupAfter 20 and 16 bytes sent, a 16-byte
            // reply is cut to a chunk of 4, and the next pass finds nothing left and hangs up.
            const long left = m_settings.hangupAfter - m_sent;
            if (left <= 0) {
                HangUp();
                return false;
            }
            if (static_cast<std::size_t>(left) < chunk) chunk = static_cast<std::size_t>(left);
        }
        const ssize_t n = ::write(m_line->Fd(), data, chunk);
        // The line takes no more for now: wait for room or a stop, at most 100 ms, then try again.
        if (n < 0 && errno == EAGAIN) {
            pollfd fds[2] = {{m_line->Fd(), POLLOUT, 0}, {m_stopPipe[0], POLLIN, 0}};
            ::poll(fds, 2, 100);
            if (fds[1].revents != 0) return false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        m_sent += n;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    // A budget used up exactly by the last byte hangs up now, not at the next reply.
    if (m_settings.hangupAfter >= 0 && m_sent >= m_settings.hangupAfter) {
        HangUp();
        return false;
    }
    return true;
}

bool VirtualScale::Sleep(int ms) {
    pollfd stop = {m_stopPipe[0], POLLIN, 0};
    // The stop byte is never read from the pipe, so after a stop each later wait ends at once too.
    return ::poll(&stop, 1, ms) == 0;
}

void VirtualScale::Log(const std::string& line) {
    if (m_log == nullptr) return;
    std::lock_guard<std::mutex> guard(m_logLock);
    // Attached to a terminal, the scale has no name: its log lines name the terminal.
    *m_log << Now() << ' ' << (m_name.empty() ? m_slavePath : m_name) << ' ' << line << std::endl;
}

// The line drops: closing the master gives the client a hang-up. The
// bytes already sent get a moment to be read first, since a hang-up discards what the
// terminal still holds.
void VirtualScale::HangUp() {
    Sleep(kHangUpGraceMs);
    Log("hang-up after " + std::to_string(m_sent) + " bytes");
    m_line->HangUp();
    // Set after the line has dropped, so whoever sees HungUp() true finds it already done.
    m_hungUp = true;
}

}  // namespace posbench::vscale
