// virtual-printer NAME [options]
// A receipt printer on a pseudo-terminal, registered as NAME in the device namespace:
// logs every ESC/POS command it reads and saves each cut receipt as PNG and text, with
// DIR/tickets.html showing them all. --model picks the paper and fonts, --cutter-gap-mm
// the distance from the head up to the cutter.
// --offline never reads, as a printer that is switched off: the writer's buffer fills.
// --offline-after N reads N bytes, then stops, as a printer switched off in mid-job.
// --busy-after N stops reading for --busy-ms after each N bytes. --paper, --cover and
// --error set what its status answers (DLE EOT) report; it still reads and answers. With --rfc2217
// it serves a network serial port instead, on its own line (115200 8N1 RTS/CTS), and drops CTS
// while it does not read. With --tcp it is a network receipt printer taking its bytes
// raw on a TCP port, one connection at a time; a connection that closes ends the ticket.
// while it does not read. With --attach TTY it serves on a terminal that exists, on the
// same line, registers no name, drops its RTS (the tool's CTS) while it does not read,
// and ends when that terminal hangs up.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "devices/line/attached_tty.h"
#include "devices/line/serial_port_server.h"
#include "devices/virtual-printer/printer_model.h"
#include "devices/virtual-printer/printer_options.h"
#include "devices/virtual-printer/printer_readiness.h"
#include "devices/virtual-printer/printer_session.h"
#include "devices/virtual-printer/pty_device.h"
#include "devices/virtual-printer/tcp_printer_server.h"
#include "platform/comm/device_namespace.h"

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
    std::error_code made;
    std::filesystem::create_directories(options.outDir, made);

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

    // The line: a pseudo-terminal, or a network serial port whose device end is ours, or
    // for a raw TCP printer the connection being served (none at first).
    posbench::vprinter::PtyDevice device;
    posbench::line::AttachedTty attached;
    std::unique_ptr<posbench::line::SerialPortServer> server;
    std::unique_ptr<posbench::vprinter::TcpPrinterServer> tcp;
    int line = -1;
    std::string target;
    const bool attach = !options.network.attach.empty();
    if (options.tcp) {
        tcp = std::make_unique<posbench::vprinter::TcpPrinterServer>();
        if (!tcp->Start(options.network.listenAddress, options.tcpPort, &error)) {
            std::fprintf(stderr, "virtual-printer: %s\n", error.c_str());
            return 1;
        }
        target = tcp->Url();
    } else if (attach) {
        if (!attached.Open(options.network.attach, options.network.line, &error)) {
            std::fprintf(stderr, "virtual-printer: %s\n", error.c_str());
            return 1;
        }
        line = attached.Fd();
        target = attached.Path();
    } else if (options.network.serve) {
        posbench::line::SerialPortServerConfig config;
        config.listenAddress = options.network.listenAddress;
        config.port = options.network.port;
        config.deviceLine = options.network.line;
        config.deviceNoun = "printer";
        config.cts = !options.offline && options.offlineAfter != 0;
        server = std::make_unique<posbench::line::SerialPortServer>(
            config, [](const std::string& text) { LogLine("line: " + text); });
        if (!server->Start(&error)) {
            std::fprintf(stderr, "virtual-printer: %s\n", error.c_str());
            return 1;
        }
        line = server->TakeDeviceFd();
        target = server->Url();
    } else {
        if (!device.Open(&error)) {
            std::fprintf(stderr, "virtual-printer: %s\n", error.c_str());
            return 1;
        }
        line = device.MasterFd();
        target = device.DevicePath();
    }
    if (attach) {
        std::cout << "printer on " << target << ": " << attached.Notes()
                  << (options.offline ? ", offline" : "") << std::endl;
    } else if (!posbench::comm::RegisterDevice(name, target, &error)) {
        std::fprintf(stderr, "virtual-printer: cannot register %s: %s\n", name.c_str(),
                     error.c_str());
        return 1;
    } else {
        std::cout << name << " -> " << target << "  (" << posbench::comm::DeviceNamespaceDir()
                  << (options.offline ? ", offline" : "") << ")" << std::endl;
    }
    // A printer that takes nothing holds its handshake line low, as one switched off.
    const bool startsReading = !options.offline && options.offlineAfter != 0;
    if (attach && !startsReading) attached.SetRts(false);
    if (server) LogLine(name + " line " + posbench::line::Describe(options.network.line));
    if (tcp) LogLine(name + " line: none, raw TCP (no line settings, no modem lines)");

    posbench::vprinter::PrinterSession session(options.outDir, &std::cout, *model);
    session.SetState(options.state);
    // Status bytes go back to the tool on the same line; when the tool reads none and the
    // line is full, they are dropped rather than stop the printer.
    session.SetReply([&line](const uint8_t* data, size_t size) {
        pollfd room = {line, POLLOUT, 0};
        if (poll(&room, 1, 0) != 1 || write(line, data, size) < 0)
            LogLine("status reply dropped: the line takes no more");
    });
    posbench::vprinter::PrinterReadiness readiness(options.offline, options.busyAfter,
                                                   options.busyMs, options.offlineAfter);
    for (;;) {
        std::int64_t now = NowMs();
        if (readiness.Recover(now)) {
            LogLine(server ? "ready: CTS on" : "ready: reading again");
            if (server) server->SetClearToSend(true);
            if (attach) attached.SetRts(true);
        }
        const bool ready = readiness.Ready(now);
        int waitMs = kQuietMs;
        if (readiness.Busy())
            waitMs =
                static_cast<int>(std::clamp<std::int64_t>(readiness.BusyUntil() - now, 0, waitMs));
        // A raw TCP printer without a connection waits for the next one, ready or not.
        const bool awaiting = tcp && line < 0;
        pollfd waits[2] = {{signals, POLLIN, 0}, {awaiting ? tcp->Listener() : line, POLLIN, 0}};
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
            if ((waits[1].revents & POLLIN) && (line = tcp->Accept(&peer)) >= 0)
                LogLine("tool connected from " + peer);
            continue;
        }
        // A connection that was reset may show only as an error: its read says so.
        if ((waits[1].revents & POLLIN) || (tcp && (waits[1].revents & (POLLHUP | POLLERR)))) {
            uint8_t buffer[4096];
            // Never past the busy budget: what comes after it waits until it is read.
            const size_t room =
                static_cast<size_t>(std::min<long>(readiness.Room(), sizeof buffer));
            const ssize_t n = read(line, buffer, room);
            const bool lost = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
            if (lost && tcp) {
                // The tool closed its connection: what it sent shows on paper, cut or not.
                session.Finish();
                close(line);
                line = -1;
                LogLine("tool disconnected");
                continue;
            }
            if (lost && attach) {
                session.Finish();
                std::fprintf(stderr, "virtual-printer: %s\n",
                             posbench::line::HungUpMessage(target).c_str());
                return 1;
            }
            if (n <= 0) continue;
            session.Feed(buffer, static_cast<size_t>(n));
            now = NowMs();
            using Change = posbench::vprinter::PrinterReadiness::Change;
            const Change change = readiness.Took(n, now);
            if (change == Change::kBusy)
                LogLine("busy for " + std::to_string(options.busyMs) + " ms" +
                        (server ? ": CTS off" : ": not reading"));
            if (change == Change::kOffline) LogLine(name + " offline");
            if (change != Change::kNone && server) server->SetClearToSend(false);
            if (change != Change::kNone && attach) attached.SetRts(false);
        } else if (attach && (waits[1].revents & (POLLHUP | POLLERR))) {
            session.Finish();
            std::fprintf(stderr, "virtual-printer: %s\n",
                         posbench::line::HungUpMessage(target).c_str());
            return 1;
        } else if (waits[1].revents & (POLLHUP | POLLERR)) {
            // No tool has the pseudo-terminal open. Its master reads as hung up until one
            // opens it again, so look again shortly, listening only for the stop signals.
            if (poll(waits, 1, kClosedPollMs) > 0) break;
            session.Idle();
        }
    }
    session.Finish();
    if (!attach) posbench::comm::UnregisterDevice(name);
    if (tcp && line >= 0) close(line);
    if (server) {
        server->Stop();
        close(line);
    }
    if (!attach) std::cout << name << " removed" << std::endl;
    return 0;
}
