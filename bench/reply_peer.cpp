/*
 * Answers requests on a descriptor from a background thread and records when each reply was
 * written. The vector of times belongs to that thread until Finish or the destructor joins it, so
 * no lock is needed.
 */
#include "bench/reply_peer.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace posbench::bench {

int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// m_thread is the last member declared, so all that Serve uses is initialised before the thread
// starts.
ReplyPeer::ReplyPeer(int fd, std::string reply, int count)
    : m_fd(fd), m_reply(std::move(reply)), m_count(count), m_thread([this] { Serve(); }) {}

ReplyPeer::~ReplyPeer() {
    if (m_thread.joinable()) m_thread.join();
}

const std::vector<int64_t>& ReplyPeer::Finish() {
    if (m_thread.joinable()) m_thread.join();
    return m_replyTimes;
}

void ReplyPeer::Serve() {
    std::string pending;
    // pyserial waits out 10 s per read, so allow well over that per request.
    const int64_t giveUp = NowNs() + int64_t{m_count} * 15'000'000'000;
    while (static_cast<int>(m_replyTimes.size()) < m_count && NowNs() < giveUp) {
        pollfd watched{m_fd, POLLIN, 0};
        // The one-second timeout lets the loop check the deadline again while no request comes.
        if (poll(&watched, 1, 1000) < 0) return;
        char buffer[64];
        const ssize_t n = (watched.revents & POLLIN) ? read(m_fd, buffer, sizeof buffer) : -1;
        if (n <= 0) {
            // Until the reader has the slave end open, the master reads EIO and hangs up.
            usleep(1000);
            continue;
        }
        pending.append(buffer, static_cast<size_t>(n));
        size_t end;
        // A request split across two reads waits in pending until its "\r" arrives, and two in one
        // read get two replies.
        while ((end = pending.find("W\r")) != std::string::npos) {
            pending.erase(0, end + 2);
            // A failed or partial write ends the service, leaving fewer times than m_count.
            if (write(m_fd, m_reply.data(), m_reply.size()) !=
                static_cast<ssize_t>(m_reply.size())) {
                return;
            }
            m_replyTimes.push_back(NowNs());
        }
    }
}

}  // namespace posbench::bench
