// Start-up of the two Windows programs under Wine against their floors: bare Win32
// dialog programs built by the same MinGW toolchain with the same static runtime
// (bench/win32, in the Windows build), each running the tool's own main dialog resource
// and nothing else; a bare dialog of the same size with one button is shown beside them.
// The time from exec of Wine to the program's window mapped on the X display. One Wine server stays
// up for the whole run, so every start pays the same; one round starts each program once, in turn,
// after a round that warms the caches; medians.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/wine_startup_bench build-windows
//   (and --rounds N after the folder)
//
// It uses $WINEPREFIX when set, else a scratch prefix of its own. Every Wine command runs
// through scripts/wine-safe.sh, which needs root.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/first_window.h"

namespace {

namespace fs = std::filesystem;
using posbench::bench::Median;

constexpr int kDefaultRounds = 9;
constexpr int kSettleMs = 300;
constexpr int kMapLimitMs = 20000;
constexpr double kTarget = 1.15;

struct Program {
    std::string name;
    std::string exe;
    std::string title;
    std::vector<double> ms;
    int floor = -1;  // the index of the program it is compared with
};

int Wine(const std::string& args) {
    return std::system(("bash " WINE_SAFE_SCRIPT " " + args + " >/dev/null 2>&1").c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--rounds")) {
        std::fprintf(stderr, "usage: wine_startup_bench WINDOWS_BUILD [--rounds N]\n");
        return 2;
    }
    const fs::path windows = fs::absolute(argv[1]);
    const int rounds = argc == 4 ? std::max(1, std::atoi(argv[3])) : kDefaultRounds;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr,
                     "wine_startup_bench: no X display; run it under xvfb-run -a -s "
                     "\"-screen 0 1280x1024x24\"\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    const fs::path bare = windows / "bench/win32";
    std::vector<Program> programs = {
        {"one button", (bare / "bare_win32_dialog.exe").string(), "Bare dialog", {}},
        {"floor V", (bare / "bare_valmora_dialog.exe").string(), "Valmora", {}},
        {"valmora.exe", (windows / "dist/valmora.exe").string(), "Valmora", {}, 1},
        {"floor C", (bare / "bare_corvane_dialog.exe").string(), "Corvane", {}},
        {"corvane.exe", (windows / "dist/corvane.exe").string(), "Corvane", {}, 3},
    };
    for (const Program& p : programs) {
        if (!fs::exists(p.exe)) {
            std::fprintf(stderr, "wine_startup_bench: no %s (run scripts/build-windows.sh)\n",
                         p.exe.c_str());
            return 2;
        }
    }

    ::setenv("WINEDEBUG", "-all", 1);
    ::setenv("WINEDLLOVERRIDES", "mscoree=;mshtml=;winemenubuilder.exe=d", 1);
    std::string scratch;
    if (std::getenv("WINEPREFIX") == nullptr) {
        char pattern[] = "/tmp/posbench-wine-bench-XXXXXX";
        scratch = ::mkdtemp(pattern);
        ::setenv("WINEPREFIX", (scratch + "/prefix").c_str(), 1);
        std::printf("Making a Wine prefix in %s ...\n", scratch.c_str());
        std::fflush(stdout);
        Wine("wineboot -i");
        Wine("wineserver -w");
        // The dialogs' font, as on Windows (scripts/test-windows.sh does the same).
        std::error_code ignored;
        fs::copy_file("/usr/share/wine/fonts/sserife.fon",
                      fs::path(scratch) / "prefix/drive_c/windows/Fonts/sserife.fon", ignored);
    }
    Wine("wineserver -p");  // persistent: no server start inside a measured run

    const std::string dir = (windows / "dist").string();
    for (int round = -1; round < rounds; ++round) {  // round -1 warms up, unmeasured
        for (Program& program : programs) {
            const auto start = posbench::bench::StartUntilMapped(
                display, {"/bin/bash", WINE_SAFE_SCRIPT, "wine", program.exe}, dir, program.title,
                kSettleMs, kMapLimitMs);
            if (!start) {
                std::fprintf(stderr, "%s: no window within %d ms\n", program.name.c_str(),
                             kMapLimitMs);
                continue;
            }
            if (round >= 0) program.ms.push_back(start->ms);
        }
    }
    Wine("wineserver -k");

    std::printf(
        "Start-up under Wine to the window mapped, medians of %d interleaved rounds\n"
        "(floor V, floor C: a bare program running the tool's own main dialog):\n",
        rounds);
    for (const Program& program : programs) {
        const double ms = Median(program.ms);
        const double floorMs = program.floor >= 0 ? Median(programs[program.floor].ms) : ms;
        std::printf("  %-12s %8.1f ms %7.2fx\n", program.name.c_str(), ms,
                    floorMs > 0 ? ms / floorMs : 0);
    }
    for (const Program& tool : programs) {
        if (tool.floor < 0) continue;
        const double floorMs = Median(programs[tool.floor].ms);
        const bool met = floorMs > 0 && !tool.ms.empty() && Median(tool.ms) <= kTarget * floorMs;
        std::printf("target %s: within %.2fx its floor %s\n", tool.name.c_str(), kTarget,
                    met ? "met" : "NOT met");
    }
    if (!scratch.empty()) {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    XCloseDisplay(display);
    return 0;
}
