/*
 * Spawns a program, times how long its window takes to appear on the X display, then ends it and
 * reads its peak memory. Old events are drained before the spawn, so a window mapped earlier
 * cannot stop the clock. The end time is taken before the settling sleep, which therefore never
 * counts in the result. A started child is signalled and reaped whether or not a window came.
 */
#include "bench/first_window.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace posbench::bench {
namespace {

using Clock = std::chrono::steady_clock;

bool Titled(Display* display, Window window, const std::string& title) {
    if (title.empty()) return true;
    char* name = nullptr;
    // A window without a name does not match, so the wait goes on. Xlib allocates the name, hence
    // XFree.
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
    const bool same = title == name;
    XFree(name);
    return same;
}

// Waits for the MapNotify of a top-level window, up to the limit; false if none came.
bool WaitForMap(Display* display, const std::string& title, Clock::time_point until) {
    const int fd = ConnectionNumber(display);
    while (Clock::now() < until) {
        // Xlib may already have read events off the socket into its own queue, where poll cannot
        // see them, so the queue is emptied before each poll.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && Titled(display, event.xmap.window, title)) return true;
        }
        // This turns negative if the deadline passes while events are handled. It is raised to 0
        // below, because poll takes a negative timeout as no limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd wait = {fd, POLLIN, 0};
        ::poll(&wait, 1, static_cast<int>(std::max<long>(left, 0)));
    }
    return false;
}

void Drain(Display* display) {
    // The round trip brings in what the server has already sent; False keeps those events queued
    // for the loop to discard.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

}  // namespace

std::optional<WindowStart> StartUntilMapped(Display* display, const std::vector<std::string>& args,
                                            const std::string& dir, const std::string& title,
                                            int settleMs, int limitMs) {
    Drain(display);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Applied in the child before exec, so a relative path in argv[0] is looked up from dir.
    // posix_spawn does not search PATH.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto start = Clock::now();
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return std::nullopt;
    const bool mapped = WaitForMap(display, title, start + std::chrono::milliseconds(limitMs));
    const auto end = Clock::now();
    ::usleep(static_cast<useconds_t>(settleMs) * 1000);
    ::kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!mapped) return std::nullopt;
    return WindowStart{std::chrono::duration<double, std::milli>(end - start).count(),
                       usage.ru_maxrss / 1024.0};
}

}  // namespace posbench::bench
