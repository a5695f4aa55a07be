#include "platform/comm/posix/close_dropping_output.h"

#include <asm/termbits.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <mutex>

namespace posbench::comm {
namespace {

// A signal of its own, with a handler that does nothing: an ignored signal would not
// end the driver's wait.
int WakeSignal() {
    static const int signal = SIGRTMIN + 7;
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    });
    return signal;
}

}  // namespace

void CloseDroppingOutput(int fd) {
    // A socket or a printer-class device has no such queue, nor that wait.
    int pending = 0;
    if (!::isatty(fd) || ::ioctl(fd, TCFLSH, TCOFLUSH) != 0 ||
        ::ioctl(fd, TIOCOUTQ, &pending) != 0 || pending <= 0) {
        ::close(fd);
        return;
    }
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = WakeSignal();
    event._sigev_un._tid = ::gettid();  // sigev_notify_thread_id, which this libc does not name
    timer_t timer;
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        ::close(fd);
        return;
    }
    // Again and again: one that lands before the driver starts waiting is lost.
    const itimerspec every20ms = {{0, 20'000'000}, {0, 20'000'000}};
    ::timer_settime(timer, 0, &every20ms, nullptr);
    ::close(fd);
    ::timer_delete(timer);
}

}  // namespace posbench::comm
