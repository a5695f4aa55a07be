#pragma once
// Timing a program's start-up on an X display: from exec to the first top-level window
// mapped, and the peak resident memory of the ended process. For the start-up benches.
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/median.h"

namespace posbench::bench {

struct WindowStart {
    double ms = 0;        // exec to the window's MapNotify
    double maxRssMb = 0;  // ru_maxrss of the ended process
};

// Starts `argv` in `dir` (output to /dev/null) and waits up to `limitMs` for a top-level
// window to be mapped, one titled `title` when that is not empty. The program then gets
// `settleMs` to paint and settle, is ended with SIGTERM and reaped. Nothing when no
// window came. `display` must select SubstructureNotify on the root window.
std::optional<WindowStart> StartUntilMapped(Display* display, const std::vector<std::string>& argv,
                                            const std::string& dir, const std::string& title,
                                            int settleMs, int limitMs);

}  // namespace posbench::bench
