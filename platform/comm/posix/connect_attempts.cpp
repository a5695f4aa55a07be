#include "platform/comm/posix/connect_attempts.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/comm/posix/deadline_wait.h"

namespace posbench::comm {
namespace {

constexpr int64_t kNsPerMs = 1'000'000;

// A socket connecting to address: its descriptor, or -1 with errno set. *connected says
// whether it connected at once.
int StartAttempt(const addrinfo& address, bool* connected) {
    const int fd =
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    *connected = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
    if (*connected || errno == EINPROGRESS) return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// The outcome of a connecting socket that poll reported: 0 once connected, else the error.
int AttemptError(int fd) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

// Waits until one of the sockets is writable or fails, or until the instant until: false
// only when poll itself failed (errno set).
bool WaitForAttempts(std::vector<pollfd>& watched, int timer, int64_t until) {
    itimerspec when{};
    when.it_value.tv_sec = until / 1'000'000'000;
    when.it_value.tv_nsec = until % 1'000'000'000;
    if (::timerfd_settime(timer, TFD_TIMER_ABSTIME, &when, nullptr) != 0) return false;
    watched.push_back({timer, POLLIN, 0});
    int ready = -1;
    do {
        ready = ::poll(watched.data(), watched.size(), -1);
    } while (ready < 0 && errno == EINTR);
    const bool expired = watched.back().revents & POLLIN;
    watched.pop_back();
    if (ready < 0) return false;
    uint64_t expirations = 0;
    return !expired || ::read(timer, &expirations, sizeof expirations) >= 0 || errno == EAGAIN;
}

int Connected(int fd, std::vector<pollfd>& others) {
    for (const pollfd& other : others) {
        if (other.fd != fd) ::close(other.fd);
    }
    // Requests are a few bytes; each must leave at once, not wait for an earlier answer.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

int Failed(std::vector<pollfd>& attempts, int error) {
    for (const pollfd& attempt : attempts) ::close(attempt.fd);
    errno = error;
    return -1;
}

}  // namespace

int ConnectToAny(const addrinfo* addresses, int timer, int64_t deadline) {
    std::vector<pollfd> attempts;
    const addrinfo* next = addresses;
    int64_t nextStart = MonotonicNow();
    int error = ENXIO;
    for (;;) {
        const int64_t now = MonotonicNow();
        if (now >= deadline) return Failed(attempts, ETIMEDOUT);
        if (next != nullptr && (now >= nextStart || attempts.empty())) {
            const addrinfo& address = *next;
            next = next->ai_next;
            bool connected = false;
            const int fd = StartAttempt(address, &connected);
            if (fd < 0) {
                error = errno;
                continue;
            }
            attempts.push_back({fd, POLLOUT, 0});
            if (connected) return Connected(fd, attempts);
            nextStart = now + kNextAttemptDelayMs * kNsPerMs;
            continue;
        }
        if (attempts.empty()) return Failed(attempts, error);
        const int64_t until = next != nullptr ? std::min(deadline, nextStart) : deadline;
        if (!WaitForAttempts(attempts, timer, until)) return Failed(attempts, errno);
        for (size_t i = 0; i < attempts.size();) {
            if (attempts[i].revents == 0) {
                ++i;
                continue;
            }
            const int fd = attempts[i].fd;
            const int outcome = AttemptError(fd);
            if (outcome == 0) return Connected(fd, attempts);
            // A failed attempt lets the next address start at once.
            error = outcome;
            ::close(fd);
            attempts.erase(attempts.begin() + static_cast<std::ptrdiff_t>(i));
            nextStart = now;
        }
    }
}

}  // namespace posbench::comm
