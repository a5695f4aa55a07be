// virtual-printer NAME [options]
// A receipt printer on a pseudo-terminal, registered as NAME in the device namespace:
// logs every ESC/POS command it reads and saves each cut receipt as PNG and text, with
// DIR/tickets.html showing them all. --model picks the paper and fonts, --cutter-gap-mm
// the distance from the head up to the cutter.
// --offline never reads, as a printer that is switched off: the writer's buffer fills.
// --offline-after N reads N bytes, then stops, as a printer switched off in mid-job.
// --busy-after N stops reading for --busy-ms after each N bytes. --paper, --cover and
// --error set what its status answers (DLE EOT) report; it still reads and answers. With
// --rfc2217 it serves a network serial port instead, on its own line (115200 8N1
// RTS/CTS), and drops CTS while it does not read. With --tcp it is a network receipt
// printer taking its bytes raw on a TCP port, one connection at a time; a connection
// that closes ends the ticket. With --attach TTY it serves on a terminal that exists, on
// the same line, registers no name, drops its RTS (the tool's CTS) while it does not
// read, and ends when that terminal hangs up. --attach /dev/g_printerN serves the device
// end of a USB printer gadget instead: it prints what arrives there, answers there, keeps
// the printer class's status in step with its condition, and ends when the gadget goes.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "devices/line/device_line.h"
#include "devices/line/device_name.h"
#include "devices/virtual-printer/out_folder.h"
#include "devices/virtual-printer/printer_model.h"
#include "devices/virtual-printer/printer_options.h"
#include "devices/virtual-printer/printer_readiness.h"
#include "devices/virtual-printer/printer_session.h"
#include "devices/virtual-printer/printer_state.h"

namespace {
// The line counts as quiet after this long without a byte: an open text run is logged.
constexpr int kQuietMs = 100;
// While no tool has the line open, how often to look whether one has opened it.
constexpr int kClosedPollMs = 10;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void LogLine(const std::string& line) {
    std::cout << (line + "\n") << std::flush;
}

posbench::line::DeviceLineRequest LineRequest(const posbench::vprinter::PrinterOptions& options) {
    posbench::line::DeviceLineRequest request;
    request.network = options.network;
    request.rawTcp = options.tcp;
    request.rawTcpPort = options.tcpPort;
    request.deviceNoun = "printer";
    // A printer that takes nothing holds its handshake line low, as one switched off.
    request.readingAtStart = !options.offline && options.offlineAfter != 0;
    request.log = [](const std::string& text) { LogLine("line: " + text); };
    request.printerGadget = true;
    return request;
}

}  // namespace

int main(int argc, char** argv) {
    using posbench::vprinter::PrinterOptions;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << posbench::vprinter::kPrinterUsage;
        return 0;
    }
    PrinterOptions options;
    std::string error;
    if (!posbench::vprinter::ParsePrinterOptions(args, options, error)) {
        std::cerr << "virtual-printer: " << error << "\n" << posbench::vprinter::kPrinterUsage;
        return 2;
    }
    const std::string& name = options.name;
    // The options have checked the model by its name.
    std::optional<posbench::vprinter::PrinterModel> model =
        posbench::vprinter::FindPrinterModel(options.model);
    if (options.cutterGapMm >= 0) model->cutterGapMm = options.cutterGapMm;
    if (const std::string problem = posbench::vprinter::PrepareOutFolder(options.outDir);
        !problem.empty()) {
        std::cerr << "virtual-printer: --out " << options.outDir << ": " << problem << "\n";
        return 2;
    }

    // Signals arrive through a descriptor, so the loop can clean up before it exits.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (signals < 0) {
        std::fprintf(stderr, "virtual-printer: %s\n", strerror(errno));
        return 1;
    }
    // A status answer to a tool that has just closed its connection must not end us.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<posbench::line::DeviceLine> line =
        posbench::line::OpenDeviceLine(LineRequest(options), &error);
    if (!line) {
        std::fprintf(stderr, "virtual-printer: %s\n", error.c_str());
        return 1;
    }
    posbench::vprinter::PrinterReadiness readiness(options.offline, options.busyAfter,
                                                   options.busyMs, options.offlineAfter);
    line->SetPrinterStatus(PrinterClassStatus(options.state, readiness.Offline()));
    const std::string target = line->Target();
    const std::string offline = options.offline ? ", offline" : "";
    posbench::line::DeviceName entry;
    if (!line->Named()) {
        std::cout << "printer on " << target << ": " << line->LineNote() << offline << std::endl;
    } else if (const auto made = entry.Make(name, target, &error);
               made != posbench::line::DeviceName::Made::kMade) {
        std::fprintf(stderr, "virtual-printer: %s\n", error.c_str());
        return made == posbench::line::DeviceName::Made::kTaken ? 2 : 1;
    } else {
        std::cout << posbench::line::NamedLine(name, target, offline) << std::endl;
        if (!line->LineNote().empty()) LogLine(name + " " + line->LineNote());
    }

    posbench::vprinter::PrinterSession session(options.outDir, &std::cout, *model);
    session.SetState(options.state);
    // Status bytes go back to the tool on the same line; when the tool reads none and the
    // line is full, they are dropped rather than stop the printer.
    session.SetReply([&line](const uint8_t* data, size_t size) {
        pollfd room = {line->Fd(), POLLOUT, 0};
        if (poll(&room, 1, 0) != 1 || write(line->Fd(), data, size) < 0)
            LogLine("status reply dropped: the line takes no more");
    });
    for (;;) {
        std::int64_t now = NowMs();
        if (readiness.Recover(now)) {
            LogLine(std::string("ready: ") + line->ReadingShownAs(true));
            line->SetReading(true);
        }
        const bool ready = readiness.Ready(now);
        int waitMs = kQuietMs;
        if (readiness.Busy())
            waitMs =
                static_cast<int>(std::clamp<std::int64_t>(readiness.BusyUntil() - now, 0, waitMs));
        // A line without a connection waits for the next one, ready or not.
        const bool awaiting = line->Fd() < 0;
        pollfd waits[2] = {{signals, POLLIN, 0}, {line->WaitFd(), POLLIN, 0}};
        const int got = poll(waits, ready || awaiting ? 2 : 1, waitMs);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        if (waits[0].revents & POLLIN) break;
        if (got == 0) {
            session.Idle();
            continue;
        }
        if (awaiting) {
            std::string peer;
            if ((waits[1].revents & POLLIN) && line->Accept(&peer))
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
            n = read(line->Fd(), buffer, room);
            lost = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
        }
        if (lost) {
            const posbench::line::LineLoss loss = line->Lost();
            if (loss == posbench::line::LineLoss::kToolLeft) {
                // The tool closed its connection: what it sent shows on paper, cut or not.
                session.Finish();
                LogLine("tool disconnected");
                continue;
            }
            if (loss == posbench::line::LineLoss::kLineGone) {
                line->Close();
                session.Finish();
                std::fprintf(stderr, "virtual-printer: %s\n", line->GoneMessage().c_str());
                return 1;
            }
            // No tool has the line open. It reads as hung up until one opens it again, so
            // look again shortly, listening only for the stop signals.
            if (poll(waits, 1, kClosedPollMs) > 0) break;
            session.Idle();
            continue;
        }
        if (n <= 0) continue;
        session.Feed(buffer, static_cast<size_t>(n));
        now = NowMs();
        using Change = posbench::vprinter::PrinterReadiness::Change;
        const Change change = readiness.Took(n, now);
        if (change == Change::kBusy)
            LogLine("busy for " + std::to_string(options.busyMs) +
                    " ms: " + line->ReadingShownAs(false));
        if (change == Change::kOffline) {
            LogLine(name + " offline");
            line->SetPrinterStatus(PrinterClassStatus(options.state, true));
        }
        if (change != Change::kNone) line->SetReading(false);
    }
    session.Finish();
    const bool removed = entry.Remove();
    line->Close();
    if (line->Named()) std::cout << posbench::line::EndOfNameLine(name, removed) << std::endl;
    return 0;
}
