// Connecting to a name's several addresses on loopback: an address whose listen queue is
// full drops the handshake, as a route that goes nowhere does; one bound but not
// listening refuses it.
#include "platform/comm/posix/connect_attempts.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/comm/posix/deadline_wait.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"
#include "tests/support/timing.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;

// One table-driven test makes a set of loopback sockets for each case, chains their addresses into
// an addrinfo list and hands it to ConnectToAny with a deadline. The result is judged by the port
// reached or the errno left, and by the time taken. The peers live until their case ends, so the
// ports stay bound while the attempts run.
enum class Peer { kListening, kQueueFull, kRefusing };

// A socket on 127.0.0.1 that behaves as peer says.
struct LoopbackPeer {
    // A refusing peer stops after the bind: it holds its port, so nothing else can listen there.
    // With a backlog of 0 Linux still queues one connection, and the one made by Accepts takes
    // that place.
    explicit LoopbackPeer(Peer peer) {
        fd = BoundLoopbackSocket(&port);
        if (peer == Peer::kRefusing) return;
        ::listen(fd, peer == Peer::kQueueFull ? 0 : 4);
        // Never accepted, the connection keeps the queue full after it closes.
        if (peer == Peer::kQueueFull) Accepts(port);
    }
    ~LoopbackPeer() { ::close(fd); }
    int fd = -1;
    uint16_t port = 0;
};

// The port a connected socket reached.
uint16_t PeerPort(int fd) {
    // The peers share one address and differ only in port, so the port tells which one won. If
    // getpeername fails, the zeroed address gives 0, a port no bound peer has.
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

TEST(ConnectToAny, EveryAddressIsTriedWithinOneDeadlineAndTheFirstConnectionWins) {
    // Must stay well above twice kNextAttemptDelayMs, or the case with two silent addresses would
    // time out before its third is tried.
    constexpr int64_t kDeadlineMs = 1500;
    struct Case {
        const char* what;
        std::vector<Peer> peers;
        int winner;  // index into peers, -1 for none
        int error;   // when none
        // The 5.0 taken off in the cases allows for a wait measured slightly short; 0 sets no
        // lower bound.
        double atLeastMs;
    };
    const Case cases[] = {
        {"a silent first address costs one delay",
         {Peer::kQueueFull, Peer::kListening},
         1,
         0,
         kNextAttemptDelayMs - 5.0},
        {"two silent addresses cost two delays",
         {Peer::kQueueFull, Peer::kQueueFull, Peer::kListening},
         2,
         0,
         2 * kNextAttemptDelayMs - 5.0},
        {"a refusing first address", {Peer::kRefusing, Peer::kListening}, 1, 0, 0},
        {"the first address answering", {Peer::kListening, Peer::kListening}, 0, 0, 0},
        {"only silent addresses: the deadline",
         {Peer::kQueueFull, Peer::kQueueFull},
         -1,
         ETIMEDOUT,
         kDeadlineMs - 5.0},
        {"only refusing addresses", {Peer::kRefusing, Peer::kRefusing}, -1, ECONNREFUSED, 0},
    };
    // All cases share this timer, so each call must cope with whatever state the one before left
    // it in.
    const int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    ASSERT_GE(timer, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<LoopbackPeer>> peers;
        // Both vectors get their full size first: the list points into addresses and into itself,
        // and growing either would leave those pointers dangling.
        std::vector<sockaddr_in> addresses(c.peers.size());
        std::vector<addrinfo> list(c.peers.size());
        for (size_t i = 0; i < c.peers.size(); ++i) {
            // Held by pointer because the destructor closes fd: a copy made as the vector grows
            // would close the socket under its owner.
            peers.push_back(std::make_unique<LoopbackPeer>(c.peers[i]));
            addresses[i].sin_family = AF_INET;
            addresses[i].sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addresses[i].sin_port = htons(peers[i]->port);
            list[i].ai_family = AF_INET;
            list[i].ai_socktype = SOCK_STREAM;
            list[i].ai_addr = reinterpret_cast<sockaddr*>(&addresses[i]);
            list[i].ai_addrlen = sizeof addresses[i];
            list[i].ai_next = i + 1 < list.size() ? &list[i + 1] : nullptr;
        }
        const auto start = std::chrono::steady_clock::now();
        errno = 0;
        const int fd = ConnectToAny(list.data(), timer, DeadlineAfter(MonotonicNow(), kDeadlineMs));
        // Saved at once, since the calls that follow may change errno.
        const int error = errno;
        const double took = MillisecondsSince(start);
        if (c.winner >= 0) {
            ASSERT_GE(fd, 0) << std::strerror(error);
            EXPECT_EQ(PeerPort(fd), peers[static_cast<size_t>(c.winner)]->port);
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(error, c.error) << std::strerror(error);
        }
        EXPECT_GE(took, c.atLeastMs);
        EXPECT_LT(took, kDeadlineMs + 2000.0) << "the attempts must end by the deadline";
        std::printf("%s: %.0f ms\n", c.what, took);
    }
    ::close(timer);
}

}  // namespace
}  // namespace posbench::comm::testing
