// Start-up of the two tools against the toolkit's floor: the time from exec to the
// first top-level window mapped on the X display, and the peak resident memory
// (ru_maxrss of the ended process, the figure /usr/bin/time -v gives). The tools start
// as a user starts them, with the default device namespace, so that the scan of the
// machine's own ports counts too. Each round starts every program once, in turn,
// so a load change on the machine touches all of them alike; medians of 7 rounds.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup_bench [--rounds N]
//
// CuteCom and GTKTerm, the terminal programs a technician might use instead, are
// measured when installed (apt-get install cutecom gtkterm).
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/first_window.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/pty_pair.h"

namespace {

namespace fs = std::filesystem;
using posbench::bench::Median;

constexpr int kDefaultRounds = 7;
// After the window is mapped the program gets this long to paint and settle before it
// is ended, so that the peak resident memory covers its first paint.
constexpr int kSettleMs = 400;
constexpr int kMapLimitMs = 10000;
constexpr double kTimeTarget = 1.15;
constexpr double kMemoryTarget = 1.10;

struct Program {
    std::string name;
    std::string path;
    std::vector<std::string> args;
    std::vector<double> ms;
    std::vector<double> maxRssMb;
};

// A program of the build tree, by its path from this benchmark's folder.
std::string ProgramBeside(const std::string& relative) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / relative).lexically_normal().string();
}

std::optional<std::string> OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= dirs.size()) {
        const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(from, colon - from)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        from = colon + 1;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = kDefaultRounds;
    if (argc == 3 && std::string(argv[1]) == "--rounds") rounds = std::max(1, std::atoi(argv[2]));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr,
                     "startup_bench: no X display; run it under xvfb-run -a -s \"-screen 0 "
                     "1280x1024x24\"\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // The tools list their ports at start: the machine's own, and one pseudo-terminal as
    // COM3 and COM7, explicit entries of the default namespace under a configuration
    // folder of the benchmark's own; a working directory with no sound files. A private
    // namespace ($POSBENCH_DEVICES) would leave out the scan of the machine's ports,
    // which a user's start pays for (measured: about 0.3 MB more at the peak).
    char pattern[] = "/tmp/posbench-startup-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    ::unsetenv("POSBENCH_DEVICES");
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    std::optional<posbench::comm::PtyPair> pty = posbench::comm::PtyPair::Open();
    if (!pty || !posbench::comm::RegisterDevice("COM3", pty->SlavePath(), nullptr) ||
        !posbench::comm::RegisterDevice("COM7", pty->SlavePath(), nullptr)) {
        std::fprintf(stderr, "startup_bench: cannot make the device namespace\n");
        return 1;
    }

    std::vector<Program> programs = {
        {"bare FLTK", ProgramBeside("bare_fltk_window"), {}, {}, {}},
        {"valmora", ProgramBeside("../scale/valmora"), {}, {}, {}},
        {"corvane", ProgramBeside("../printer/corvane"), {}, {}, {}},
    };
    std::vector<std::string> missing;
    for (const char* other : {"cutecom", "gtkterm"}) {
        if (auto path = OnPath(other))
            programs.push_back({other, *path, {}, {}, {}});
        else
            missing.push_back(other);
    }

    for (int round = 0; round < rounds; ++round) {
        for (Program& program : programs) {
            std::vector<std::string> argv = program.args;
            argv.insert(argv.begin(), program.path);
            const auto sample =
                posbench::bench::StartUntilMapped(display, argv, dir, "", kSettleMs, kMapLimitMs);
            if (!sample) {
                std::fprintf(stderr, "%s: no window within %d ms\n", program.name.c_str(),
                             kMapLimitMs);
                continue;
            }
            program.ms.push_back(sample->ms);
            program.maxRssMb.push_back(sample->maxRssMb);
        }
    }

    const double floorMs = Median(programs[0].ms);
    const double floorMb = Median(programs[0].maxRssMb);
    std::printf("Start-up to the first mapped window, medians of %d interleaved rounds:\n", rounds);
    std::printf("  %-10s %10s %8s %12s %8s\n", "program", "mapped", "ratio", "peak RSS", "ratio");
    for (const Program& program : programs) {
        const double ms = Median(program.ms), mb = Median(program.maxRssMb);
        std::printf("  %-10s %7.1f ms %7.2fx %9.1f MB %7.2fx\n", program.name.c_str(), ms,
                    floorMs > 0 ? ms / floorMs : 0, mb, floorMb > 0 ? mb / floorMb : 0);
    }
    for (const std::string& name : missing)
        std::printf("  %-10s not installed (apt-get install %s)\n", name.c_str(), name.c_str());
    // Targets: mapped within 1.15x the bare window's time, and a peak resident memory
    // within 1.10x the bare window's, both measured in this run.
    for (std::size_t i = 1; i < 3; ++i) {
        const Program& tool = programs[i];
        const double timeRatio = floorMs > 0 && !tool.ms.empty() ? Median(tool.ms) / floorMs : 0;
        const double memoryRatio =
            floorMb > 0 && !tool.maxRssMb.empty() ? Median(tool.maxRssMb) / floorMb : 0;
        const auto verdict = [](double ratio, double limit) {
            return ratio > 0 && ratio <= limit ? "met" : "not met";
        };
        std::printf("target %s: time %.2fx (within %.2fx) %s, memory %.2fx (within %.2fx) %s\n",
                    tool.name.c_str(), timeRatio, kTimeTarget, verdict(timeRatio, kTimeTarget),
                    memoryRatio, kMemoryTarget, verdict(memoryRatio, kMemoryTarget));
    }

    posbench::comm::UnregisterDevice("COM3");
    posbench::comm::UnregisterDevice("COM7");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    XCloseDisplay(display);
    return 0;
}
