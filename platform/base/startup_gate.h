#pragma once
// Work that can wait until the program's first window is on the screen, such as
// opening the sound card: the window backend holds the gate while it builds and shows
// that window and opens it when the window first paints. With no window (tests, the
// headless backend) the gate is never held.
//
// The gate is one atomic flag that a waiter looks at every few milliseconds. A
// condition variable would be constructed at every start and signalled at the first
// paint, and its code lives in a part of the C++ library that nothing else touches
// while the window comes up (measured: 64 KB more resident memory). The one waiter,
// the sound thread, waits here at most once, before the first sound.
#include <atomic>
#include <chrono>
#include <thread>

namespace posbench {

namespace startup_gate_detail {
inline std::atomic<bool> g_held = false;
inline constexpr std::chrono::milliseconds kLookEvery{5};
}  // namespace startup_gate_detail

inline void HoldStartupGate() {
    startup_gate_detail::g_held = true;
}

inline void OpenStartupGate() {
    startup_gate_detail::g_held = false;
}

// Returns once the gate is open, or after `limit` at the latest, so that a window that
// never paints cannot hold the work back for long.
inline void WaitForStartupGate(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (startup_gate_detail::g_held && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(startup_gate_detail::kLookEvery);
}

}  // namespace posbench
