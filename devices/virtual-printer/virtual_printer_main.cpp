// virtual-printer NAME [--out DIR] [--offline] [--offline-after N]
// A receipt printer on a pseudo-terminal, registered as NAME in the device namespace:
// logs every ESC/POS command it reads and saves each cut receipt as PNG and text.
// --offline never reads, as a printer that is switched off: the writer's buffer fills.
// --offline-after N reads N bytes, then stops, as a printer switched off in mid-job.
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
#include <string>

#include "devices/virtual-printer/printer_session.h"
#include "devices/virtual-printer/pty_device.h"
#include "devices/virtual-printer/read_budget.h"
#include "platform/comm/device_namespace.h"

namespace {
// The line counts as quiet after this long without a byte: an open text run is logged.
constexpr int kQuietMs = 100;

int Usage() {
    std::fprintf(stderr,
                 "usage: virtual-printer NAME [--out DIR] [--offline] [--offline-after N]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string name;
    std::string outDir = ".";
    bool offline = false;
    posbench::vprinter::ReadBudget budget;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--offline") {
            offline = true;
        } else if (arg == "--offline-after" && i + 1 < argc) {
            char* end = nullptr;
            const long bytes = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || bytes < 0) return Usage();
            budget = posbench::vprinter::ReadBudget(bytes);
        } else if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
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

    posbench::vprinter::PrinterSession session(outDir, &std::cout);
    for (;;) {
        pollfd waits[2] = {{signals, POLLIN, 0}, {device.MasterFd(), POLLIN, 0}};
        const int ready = poll(waits, offline || !budget.Reading() ? 1 : 2, kQuietMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (waits[0].revents & POLLIN) break;
        if (ready == 0) {
            session.Idle();
            continue;
        }
        if (waits[1].revents & POLLIN) {
            uint8_t buffer[4096];
            const ssize_t n = read(device.MasterFd(), buffer, budget.NextRead(sizeof buffer));
            if (n > 0) {
                session.Feed(buffer, static_cast<size_t>(n));
                budget.Took(static_cast<size_t>(n));
            }
            if (!budget.Reading()) std::cout << name << " offline" << std::endl;
        } else if (waits[1].revents & (POLLHUP | POLLERR)) {
            // Cannot happen while this side holds the device open; do not spin.
            usleep(kQuietMs * 1000);
        }
    }
    session.Finish();
    posbench::comm::UnregisterDevice(name);
    std::cout << name << " removed" << std::endl;
    return 0;
}
