// How late reads end on the real kernel drivers, beside a pseudo-terminal, in a virtual
// machine of the driver tier (tests/kernel/driver_tier.py runs it in the guest):
//   driver_tier.py BUILD_DIR BUILD_DIR/bench/driver_read_timeout_bench
// Two reads, each 20 runs on every line, rounds interleaved:
// - total time-out: 8 bytes asked, none come, 100 ms constant: time past 100 ms;
// - the weight request: 16 bytes asked, interval 100 ms, 3 ms a byte and 10000 ms; the
//   peer replies 14 bytes at once: time past the reply's write + 100 ms. On the drivers
//   the peer is the other guest port, joined by the host as a null-modem cable, so the
//   figure includes the reply's way through the machine.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/lateness_stats.h"
#include "bench/reply_peer.h"
#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/pty_pair.h"
#include "tests/support/host_channel.h"
#include "tests/support/open_at_line.h"

namespace {

using posbench::bench::Lateness;
using posbench::bench::NowNs;

constexpr int kRuns = 20;
constexpr int64_t kTotalNs = 100'000'000;
constexpr int64_t kIntervalNs = 100'000'000;
const std::string kReply = "ST,GS,+0.250kg";  // 14 bytes

struct Line {
    const char* name;
    std::string comName;   // the tool's side
    std::string peerNode;  // the peer's side: a pty master is passed as peerFd instead
    int peerFd = -1;
    std::vector<int64_t> totalEnds, totalStarts;
    std::vector<int64_t> replyEnds, replies;
};

int OpenPeer(const std::string& node) {
    const int fd = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return fd;
    termios modes{};
    tcgetattr(fd, &modes);
    cfmakeraw(&modes);
    cfsetspeed(&modes, B115200);
    modes.c_cflag |= CLOCAL;
    tcsetattr(fd, TCSANOW, &modes);
    return fd;
}

// The COM name the tools offer for a device node.
std::string ComNameOf(const std::string& node) {
    for (const auto& entry : posbench::comm::ListDeviceEntries())
        if (entry.present && entry.target == node) return entry.name;
    return "";
}

bool Round(Line& line) {
    HANDLE port = posbench::kernel::OpenAt115200("\\\\.\\" + line.comName);
    if (port == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "%s: cannot open %s (error %u)\n", line.name, line.comName.c_str(),
                     GetLastError());
        return false;
    }
    char buffer[16];
    DWORD got = 0;
    COMMTIMEOUTS total{0, 0, 100, 0, 0};
    SetCommTimeouts(port, &total);
    line.totalStarts.push_back(NowNs());
    ReadFile(port, buffer, 8, &got, nullptr);
    line.totalEnds.push_back(NowNs());

    const int peerFd = line.peerFd >= 0 ? line.peerFd : OpenPeer(line.peerNode);
    {
        posbench::bench::ReplyPeer peer(peerFd, kReply, 1);
        COMMTIMEOUTS weight{100, 3, 10000, 0, 0};
        SetCommTimeouts(port, &weight);
        DWORD written = 0;
        WriteFile(port, "W\r", 2, &written, nullptr);
        ReadFile(port, buffer, sizeof buffer, &got, nullptr);
        line.replyEnds.push_back(NowNs());
        const auto& times = peer.Finish();
        if (!times.empty()) line.replies.push_back(times.front());
        if (got != kReply.size()) std::fprintf(stderr, "%s: read %u bytes\n", line.name, got);
    }
    if (line.peerFd < 0) ::close(peerFd);
    CloseHandle(port);
    return true;
}

void PrintRow(const char* name, const Lateness& total, const Lateness& reply) {
    std::printf("%-10s %9.3f %9.3f   %9.3f %9.3f\n", name, total.medianMs, total.maxMs,
                reply.medianMs, reply.maxMs);
}

}  // namespace

int main() {
    std::string error;
    auto pty = posbench::comm::PtyPair::Open(&error);
    if (!pty || !posbench::comm::RegisterDevice("COM9", pty->SlavePath(), &error)) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", error.c_str());
        return 1;
    }
    if (!posbench::kernel::AskHost("cable").ok) {
        std::fprintf(stderr, "the host did not join the ports\n");
        return 1;
    }
    // The adapter is enumerated a moment after the guest starts.
    for (int wait = 0; wait < 200 && ComNameOf("/dev/ttyUSB0").empty(); ++wait) usleep(100'000);
    std::vector<Line> lines(3);
    lines[0].name = "pty";
    lines[0].comName = "COM9";
    lines[0].peerFd = pty->MasterFd();
    lines[1].name = "8250";
    lines[1].comName = ComNameOf("/dev/ttyS1");
    lines[1].peerNode = "/dev/ttyUSB0";
    lines[2].name = "ftdi_sio";
    lines[2].comName = ComNameOf("/dev/ttyUSB0");
    lines[2].peerNode = "/dev/ttyS1";
    for (int run = 0; run < kRuns; ++run)
        for (Line& line : lines)
            if (!Round(line)) return 1;

    std::printf("Time past the ideal end of a read, ms (%d runs each):\n", kRuns);
    std::printf("%-10s %19s   %19s\n", "", "total time-out", "weight request");
    std::printf("%-10s %9s %9s   %9s %9s\n", "", "median", "max", "median", "max");
    for (const Line& line : lines)
        PrintRow(line.name,
                 posbench::bench::MeasureLateness(line.totalStarts, line.totalEnds, kTotalNs),
                 posbench::bench::MeasureLateness(line.replies, line.replyEnds, kIntervalNs));
    posbench::comm::UnregisterDevice("COM9");
    return 0;
}
