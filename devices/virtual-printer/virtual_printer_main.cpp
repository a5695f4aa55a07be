// virtual-printer NAME [--out DIR] [--offline] [--model MODEL] [--cutter-gap-mm MM]
// A receipt printer on a pseudo-terminal, registered as NAME in the device namespace:
// logs every ESC/POS command it reads and saves each cut receipt as PNG and text, with
// DIR/tickets.html showing them all. --offline never reads, as a printer that is
// switched off: the writer's buffer fills. --model picks the paper and fonts,
// --cutter-gap-mm the distance from the head up to the cutter.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "devices/virtual-printer/printer_session.h"
#include "devices/virtual-printer/pty_device.h"
#include "platform/comm/device_namespace.h"

namespace {
// The line counts as quiet after this long without a byte: an open text run is logged.
constexpr int kQuietMs = 100;
// While no tool has the line open, how often to look whether one has opened it.
constexpr int kClosedPollMs = 10;

int Usage() {
    std::fprintf(stderr,
                 "usage: virtual-printer NAME [--out DIR] [--offline] [--model MODEL] "
                 "[--cutter-gap-mm MM]\n  models: %s\n",
                 posbench::vprinter::PrinterModelNames().c_str());
    return 2;
}

// A distance in millimetres from 0 to 100; nothing for anything else.
std::optional<double> ParseMillimetres(const std::string& text) {
    char* end = nullptr;
    const double mm = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(mm >= 0 && mm <= 100)) return std::nullopt;
    return mm;
}
}  // namespace

int main(int argc, char** argv) {
    std::string name;
    std::string outDir = ".";
    bool offline = false;
    posbench::vprinter::PrinterModel model = posbench::vprinter::DefaultPrinterModel();
    std::optional<double> cutterGapMm;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--offline") {
            offline = true;
        } else if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--model" && i + 1 < argc) {
            const auto found = posbench::vprinter::FindPrinterModel(argv[++i]);
            if (!found) return Usage();
            model = *found;
        } else if (arg == "--cutter-gap-mm" && i + 1 < argc) {
            cutterGapMm = ParseMillimetres(argv[++i]);
            if (!cutterGapMm) return Usage();
        } else if (!arg.empty() && arg[0] != '-' && name.empty()) {
            name = arg;
        } else {
            return Usage();
        }
    }
    if (name.empty()) return Usage();
    if (!posbench::comm::IsValidDeviceName(name)) {
        std::fprintf(stderr, "virtual-printer: %s cannot name a device\n", name.c_str());
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(outDir, made);

    // Signals arrive through a descriptor, so the loop can clean up before it exits.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC);

    posbench::vprinter::PtyDevice device;
    std::string error;
    if (signals < 0 || !device.Open(&error)) {
        std::fprintf(stderr, "virtual-printer: %s\n",
                     signals < 0 ? strerror(errno) : error.c_str());
        return 1;
    }
    if (!posbench::comm::RegisterDevice(name, device.DevicePath(), &error)) {
        std::fprintf(stderr, "virtual-printer: cannot register %s: %s\n", name.c_str(),
                     error.c_str());
        return 1;
    }
    std::cout << name << " -> " << device.DevicePath() << "  ("
              << posbench::comm::DeviceNamespaceDir() << (offline ? ", offline" : "") << ")"
              << std::endl;

    if (cutterGapMm) model.cutterGapMm = *cutterGapMm;
    posbench::vprinter::PrinterSession session(outDir, &std::cout, model);
    // Status bytes go back to the tool through the same pseudo-terminal; when the tool
    // reads none and the line is full, they are dropped rather than stop the printer.
    session.SetReply([&device](const uint8_t* data, size_t size) {
        pollfd room = {device.MasterFd(), POLLOUT, 0};
        if (poll(&room, 1, 0) != 1 || write(device.MasterFd(), data, size) < 0)
            std::cout << "status reply dropped: the line takes no more" << std::endl;
    });
    for (;;) {
        pollfd waits[2] = {{signals, POLLIN, 0}, {device.MasterFd(), POLLIN, 0}};
        const int ready = poll(waits, offline ? 1 : 2, kQuietMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (waits[0].revents & POLLIN) break;
        if (ready == 0) {
            session.Idle();
            continue;
        }
        if (waits[1].revents & POLLIN) {
            uint8_t buffer[4096];
            const ssize_t n = read(device.MasterFd(), buffer, sizeof buffer);
            if (n > 0) session.Feed(buffer, static_cast<size_t>(n));
        } else if (waits[1].revents & (POLLHUP | POLLERR)) {
            // No tool has the line open. The master reads as hung up until one opens it
            // again, so look again shortly, listening only for the stop signals.
            if (poll(waits, 1, kClosedPollMs) > 0) break;
            session.Idle();
        }
    }
    session.Finish();
    posbench::comm::UnregisterDevice(name);
    std::cout << name << " removed" << std::endl;
    return 0;
}
