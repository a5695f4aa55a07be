// virtual-scale NAME [options]: a scale on a pseudo-terminal, registered as NAME in the
// device namespace until SIGINT, SIGTERM or SIGHUP, the end of input typed at its
// terminal (Ctrl-D), or until it hangs up on request. virtual-scale --attach TTY: the
// same on a terminal that exists, until that terminal hangs up.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <iostream>

#include "devices/line/attached_tty.h"
#include "devices/line/device_name.h"
#include "devices/virtual-scale/scale_options.h"
#include "devices/virtual-scale/virtual_scale.h"

namespace {

using namespace posbench::vscale;

// True once the operator ended the input of the terminal the scale runs in. Input that
// is not a terminal (a script's /dev/null) never ends the scale.
bool TerminalInputEnded() {
    if (!isatty(STDIN_FILENO)) return false;
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0) return false;
    char discard[256];
    return read(STDIN_FILENO, discard, sizeof discard) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kScaleUsage;
            return 0;
        }
    }
    ScaleOptions options;
    std::string error;
    if (!ParseScaleOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "virtual-scale: " << error << "\n" << kScaleUsage;
        return 2;
    }

    // The signals are taken by this thread alone, never by the serving thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    VirtualScale scale(options.name, options.settings, &std::cout, options.line);
    if (!scale.Start(&error)) {
        std::cerr << "virtual-scale: " << error << "\n";
        return scale.NameTaken() ? 2 : 1;
    }
    const bool attached = !options.line.network.attach.empty();
    if (attached) {
        std::cout << "scale on " << scale.SlavePath() << ": " << scale.LineNotes() << std::endl;
    } else {
        std::cout << posbench::line::NamedLine(options.name, scale.SlavePath()) << std::endl;
    }
    if (options.line.network.serve) {
        std::cout << options.name << " line " << posbench::line::Describe(options.line.network.line)
                  << (options.line.needDtr ? ", needs DTR" : "") << std::endl;
    }

    const timespec tick = {0, 200 * 1000 * 1000};
    while (!scale.HungUp()) {
        const int got = sigtimedwait(&signals, nullptr, &tick);
        if (got == SIGINT || got == SIGTERM || got == SIGHUP) break;
        if (TerminalInputEnded()) break;
    }
    const bool lineLost = scale.LineLost();
    scale.Stop();
    if (attached) {
        if (lineLost) {
            std::cerr << "virtual-scale: " << posbench::line::HungUpMessage(scale.SlavePath())
                      << "\n";
            return 1;
        }
        return 0;
    }
    std::cout << posbench::line::EndOfNameLine(options.name, scale.NameRemoved()) << std::endl;
    return 0;
}
