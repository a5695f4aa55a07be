// The signals that end a program, as the event loop sees them, without a display: each
// child process installs the watch, is sent a signal, and reports what it saw in its
// exit code (the handlers are the whole process's, so each case runs in a child).
#include "platform/ui/fltk/end_signals.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

namespace {

using posbench::ui::fltk::EndRequested;
using posbench::ui::fltk::WatchEndSignals;

// Runs body in a child; its exit code, or 128 + the signal that ended it.
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the event loop until the request is seen or a second passes.
bool LoopSeesTheRequest() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!EndRequested() && std::chrono::steady_clock::now() < until) Fl::wait(0.05);
    return EndRequested();
}

TEST(EndSignals, EachSignalIsSeenByTheEventLoopAndEndsNothingByItself) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const int code = InChild([signal] {
            WatchEndSignals();
            if (EndRequested()) return 1;  // nothing asked yet
            ::raise(signal);               // the process goes on
            if (EndRequested()) return 2;  // seen only by the loop, between events
            return LoopSeesTheRequest() ? 0 : 3;
        });
        EXPECT_EQ(code, 0) << strsignal(signal);
    }
}

TEST(EndSignals, ASecondSignalWhileEndingEndsTheProgramAtOnce) {
    const int code = InChild([] {
        WatchEndSignals();
        ::raise(SIGTERM);
        if (!LoopSeesTheRequest()) return 3;
        ::raise(SIGTERM);  // still running: the program may be stuck
        return 0;
    });
    EXPECT_EQ(code, 128 + SIGTERM);
}

}  // namespace
