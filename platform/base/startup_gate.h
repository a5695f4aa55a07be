#pragma once
// Work that can wait until the program's first window is on the screen, such as
// opening the sound card: the window backend holds the gate while it builds and shows
// that window and opens it when the window first paints. With no window (tests, the
// headless backend) the gate is never held.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace posbench {

namespace startup_gate_detail {
inline std::mutex g_mutex;
inline std::condition_variable g_opened;
inline bool g_held = false;
}  // namespace startup_gate_detail

inline void HoldStartupGate() {
    std::lock_guard lock(startup_gate_detail::g_mutex);
    startup_gate_detail::g_held = true;
}

inline void OpenStartupGate() {
    {
        std::lock_guard lock(startup_gate_detail::g_mutex);
        startup_gate_detail::g_held = false;
    }
    startup_gate_detail::g_opened.notify_all();
}

// Returns once the gate is open, or after `limit` at the latest, so that a window that
// never paints cannot hold the work back for long.
inline void WaitForStartupGate(std::chrono::milliseconds limit) {
    std::unique_lock lock(startup_gate_detail::g_mutex);
    startup_gate_detail::g_opened.wait_for(lock, limit, [] { return !startup_gate_detail::g_held; });
}

}  // namespace posbench
