#include "devices/virtual-printer/printer_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <iostream>

namespace posbench::vprinter {
namespace {

// The line counts as quiet after this long without a byte: an open text run is logged.
constexpr int kQuietMs = 100;
// While no tool has the line open, how often to look whether one has opened it.
constexpr int kClosedPollMs = 10;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void LogLine(const std::string& line) {
    std::cout << (line + "\n") << std::flush;
}

LoopEnd ServeLine(posbench::line::DeviceLine& line, PrinterSession& session,
                  PrinterReadiness& readiness, const PrinterOptions& options, int stopFd) {
    for (;;) {
        std::int64_t now = NowMs();
        if (readiness.Recover(now)) {
            LogLine(std::string("ready: ") + line.ReadingShownAs(true));
            line.SetReading(true);
        }
        const bool ready = readiness.Ready(now);
        int waitMs = kQuietMs;
        if (readiness.Busy())
            waitMs =
                static_cast<int>(std::clamp<std::int64_t>(readiness.BusyUntil() - now, 0, waitMs));
        // A line without a connection waits for the next one, ready or not.
        const bool awaiting = line.Fd() < 0;
        pollfd waits[2] = {{stopFd, POLLIN, 0}, {line.WaitFd(), POLLIN, 0}};
        const int got = poll(waits, ready || awaiting ? 2 : 1, waitMs);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || (waits[0].revents & POLLIN)) return LoopEnd::kStopped;
        if (got == 0) {
            session.Idle();
            continue;
        }
        if (awaiting) {
            std::string peer;
            if ((waits[1].revents & POLLIN) && line.Accept(&peer))
                LogLine("tool connected from " + peer);
            continue;
        }
        // A connection that was reset may show only as an error: its read says so.
        uint8_t buffer[4096];
        ssize_t n = -1;
        bool lost = (waits[1].revents & (POLLHUP | POLLERR)) != 0;
        if (waits[1].revents & POLLIN) {
            // Never past the busy budget: what comes after it waits until it is read.
            const size_t room =
                static_cast<size_t>(std::min<long>(readiness.Room(), sizeof buffer));
            n = read(line.Fd(), buffer, room);
            lost = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
        }
        if (lost) {
            const posbench::line::LineLoss loss = line.Lost();
            if (loss == posbench::line::LineLoss::kToolLeft) {
                // The tool closed its connection: what it sent shows on paper, cut or not.
                session.Finish();
                LogLine("tool disconnected");
                continue;
            }
            if (loss == posbench::line::LineLoss::kLineGone) {
                line.Close();
                session.Finish();
                return LoopEnd::kLineGone;
            }
            // No tool has the line open. It reads as hung up until one opens it again, so
            // look again shortly, listening only for the stop signals.
            if (poll(waits, 1, kClosedPollMs) > 0) return LoopEnd::kStopped;
            session.Idle();
            continue;
        }
        if (n <= 0) continue;
        session.Feed(buffer, static_cast<size_t>(n));
        now = NowMs();
        using Change = PrinterReadiness::Change;
        const Change change = readiness.Took(n, now);
        if (change == Change::kBusy)
            LogLine("busy for " + std::to_string(options.busyMs) +
                    " ms: " + line.ReadingShownAs(false));
        if (change == Change::kOffline) {
            LogLine(options.name + " offline");
            line.SetPrinterStatus(PrinterClassStatus(options.state, true));
        }
        if (change != Change::kNone) line.SetReading(false);
    }
}

}  // namespace posbench::vprinter
