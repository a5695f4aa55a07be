#include "platform/ui/fltk/end_signals.h"

#include <FL/Fl.H>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace posbench::ui::fltk {
namespace {

int g_wake[2] = {-1, -1};  // the handler writes, the event loop reads
volatile sig_atomic_t g_signalled = 0;
bool g_requested = false;

void OnEndSignal(int signal) {
    if (g_signalled) {
        // Still running after the first: the program may be stuck; end it now.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    g_signalled = 1;
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    if (::write(g_wake[1], &byte, 1) < 0) {
    }  // a full pipe has woken the loop already
    errno = saved;
}

void OnWake(int fd, void*) {
    char bytes[16];
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
    g_requested = true;
}

}  // namespace

void WatchEndSignals() {
    if (g_wake[0] >= 0 || ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
    Fl::add_fd(g_wake[0], FL_READ, OnWake);
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool EndRequested() {
    return g_requested;
}

}  // namespace posbench::ui::fltk
