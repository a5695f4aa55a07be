// virtual-scale NAME [options]: a scale on a pseudo-terminal, registered as NAME in the
// device namespace until SIGINT or SIGTERM (or until it hangs up on request).
#include <signal.h>

#include <cstdio>
#include <ctime>
#include <iostream>

#include "devices/virtual-scale/scale_options.h"
#include "devices/virtual-scale/virtual_scale.h"
#include "platform/comm/device_namespace.h"

int main(int argc, char** argv) {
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
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    VirtualScale scale(options.name, options.settings, &std::cout);
    if (!scale.Start(&error)) {
        std::cerr << "virtual-scale: " << error << "\n";
        return 1;
    }
    std::cout << options.name << " -> " << scale.SlavePath() << " (namespace "
              << posbench::comm::DeviceNamespaceDir() << ")" << std::endl;

    const timespec tick = {0, 200 * 1000 * 1000};
    while (!scale.HungUp()) {
        const int got = sigtimedwait(&signals, nullptr, &tick);
        if (got == SIGINT || got == SIGTERM) break;
    }
    scale.Stop();
    std::cout << options.name << " removed" << std::endl;
    return 0;
}
