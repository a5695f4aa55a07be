// virtual-printer NAME [options]
// A receipt printer on a pseudo-terminal, registered as NAME in the device namespace:
// logs every ESC/POS command it reads and saves each cut receipt as PNG and text, with
// DIR/tickets.html showing them all. --model picks the paper and fonts, --cutter-gap-mm
// the distance from the head up to the cutter.
// --offline never reads, as a printer that is switched off: the writer's buffer fills.
// --offline-after N reads N bytes, then stops, as a printer switched off in mid-job.
// --busy-after N stops reading for --busy-ms after each N bytes. With --rfc2217 it serves
// a network serial port instead, on its own line (115200 8N1 RTS/CTS), and drops CTS
// while it does not read.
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

#include "devices/line/serial_port_server.h"
#include "devices/virtual-printer/printer_model.h"
#include "devices/virtual-printer/printer_options.h"
#include "devices/virtual-printer/printer_readiness.h"
#include "devices/virtual-printer/printer_session.h"
#include "devices/virtual-printer/pty_device.h"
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

    // The line: a pseudo-terminal, or a network serial port whose device end is ours.
    posbench::vprinter::PtyDevice device;
    std::unique_ptr<posbench::line::SerialPortServer> server;
    int line = -1;
    std::string target;
    if (options.network.serve) {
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
    if (!posbench::comm::RegisterDevice(name, target, &error)) {
        std::fprintf(stderr, "virtual-printer: cannot register %s: %s\n", name.c_str(),
                     error.c_str());
        return 1;
    }
    std::cout << name << " -> " << target << "  (" << posbench::comm::DeviceNamespaceDir()
              << (options.offline ? ", offline" : "") << ")" << std::endl;
    if (server) LogLine(name + " line " + posbench::line::Describe(options.network.line));

    posbench::vprinter::PrinterSession session(options.outDir, &std::cout, *model);
    // Status bytes go back to the tool on the same line; when the tool reads none and the
    // line is full, they are dropped rather than stop the printer.
    session.SetReply([line](const uint8_t* data, size_t size) {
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
        }
        const bool ready = readiness.Ready(now);
        int waitMs = kQuietMs;
        if (readiness.Busy())
            waitMs =
                static_cast<int>(std::clamp<std::int64_t>(readiness.BusyUntil() - now, 0, waitMs));
        pollfd waits[2] = {{signals, POLLIN, 0}, {line, POLLIN, 0}};
        const int got = poll(waits, ready ? 2 : 1, waitMs);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        if (waits[0].revents & POLLIN) break;
        if (got == 0) {
            session.Idle();
            continue;
        }
        if (waits[1].revents & POLLIN) {
            uint8_t buffer[4096];
            // Never past the busy budget: what comes after it waits until it is read.
            const size_t room =
                static_cast<size_t>(std::min<long>(readiness.Room(), sizeof buffer));
            const ssize_t n = read(line, buffer, room);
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
        } else if (waits[1].revents & (POLLHUP | POLLERR)) {
            // No tool has the pseudo-terminal open. Its master reads as hung up until one
            // opens it again, so look again shortly, listening only for the stop signals.
            if (poll(waits, 1, kClosedPollMs) > 0) break;
            session.Idle();
        }
    }
    session.Finish();
    posbench::comm::UnregisterDevice(name);
    if (server) {
        server->Stop();
        close(line);
    }
    std::cout << name << " removed" << std::endl;
    return 0;
}
