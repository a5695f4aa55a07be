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

ReplyPeer::ReplyPeer(int fd, std::string reply, int count)
    : fd_(fd), reply_(std::move(reply)), count_(count), thread_([this] { Serve(); }) {}

ReplyPeer::~ReplyPeer() {
    if (thread_.joinable()) thread_.join();
}

const std::vector<int64_t>& ReplyPeer::Finish() {
    if (thread_.joinable()) thread_.join();
    return replyTimes_;
}

void ReplyPeer::Serve() {
    std::string pending;
    // pyserial waits out 10 s per read, so allow well over that per request.
    const int64_t giveUp = NowNs() + int64_t{count_} * 15'000'000'000;
    while (static_cast<int>(replyTimes_.size()) < count_ && NowNs() < giveUp) {
        pollfd watched{fd_, POLLIN, 0};
        if (poll(&watched, 1, 1000) < 0) return;
        char buffer[64];
        const ssize_t n = (watched.revents & POLLIN) ? read(fd_, buffer, sizeof buffer) : -1;
        if (n <= 0) {
            // Until the reader has the slave end open, the master reads EIO and hangs up.
            usleep(1000);
            continue;
        }
        pending.append(buffer, static_cast<size_t>(n));
        size_t end;
        while ((end = pending.find("W\r")) != std::string::npos) {
            pending.erase(0, end + 2);
            if (write(fd_, reply_.data(), reply_.size()) != static_cast<ssize_t>(reply_.size())) {
                return;
            }
            replyTimes_.push_back(NowNs());
        }
    }
}

}  // namespace posbench::bench
