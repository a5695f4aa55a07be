#pragma once
// The far end of a pseudo-terminal acting as a scale: for each request ("W\r") it sends a
// reply at once and notes, on CLOCK_MONOTONIC, when the reply's last byte was written.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace posbench::bench {

class ReplyPeer {
  public:
    // Serves count requests on the master descriptor fd in a thread of its own.
    ReplyPeer(int fd, std::string reply, int count);
    ReplyPeer(const ReplyPeer&) = delete;
    ReplyPeer& operator=(const ReplyPeer&) = delete;
    ~ReplyPeer();

    // Waits for the thread; then the times (ns) at which each reply was written.
    const std::vector<int64_t>& Finish();

  private:
    void Serve();

    int m_fd;
    std::string m_reply;
    int m_count;
    std::vector<int64_t> m_replyTimes;
    std::thread m_thread;
};

int64_t NowNs();

}  // namespace posbench::bench
