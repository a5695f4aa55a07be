// How late the weight-request read ends: ReadFile for 16 bytes with an interval of
// 100 ms, 3 ms per byte and 10000 ms, against a peer that replies 14 bytes at once. The
// read should end 100 ms after the last byte; this prints how far past that it ended,
// and, when pyserial is there, the same read through pyserial with the ratio.
// pyserial's inter_byte_timeout does not end a read that is still short of its count,
// so each of its reads waits for the whole 10.048 s: the comparison takes minutes.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/lateness_stats.h"
#include "bench/pyserial_reader.h"
#include "bench/reply_peer.h"
#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/pty_pair.h"

namespace {

using posbench::bench::Lateness;

constexpr int kRuns = 20;
constexpr int64_t kIntervalNs = 100'000'000;
const std::string kReply = "ST,GS,+0.250kg";  // 14 bytes

std::optional<Lateness> BenchReadFile(posbench::comm::PtyPair& pty) {
    if (!posbench::comm::RegisterDevice("COM1", pty.SlavePath(), nullptr)) return std::nullopt;
    HANDLE port = CreateFileA("\\\\.\\COM1", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return std::nullopt;
    COMMTIMEOUTS timeouts{100, 3, 10000, 0, 0};
    SetCommTimeouts(port, &timeouts);

    posbench::bench::ReplyPeer peer(pty.MasterFd(), kReply, kRuns);
    std::vector<int64_t> ends;
    for (int run = 0; run < kRuns; ++run) {
        DWORD written = 0, got = 0;
        char reply[16];
        WriteFile(port, "W\r", 2, &written, nullptr);
        ReadFile(port, reply, sizeof reply, &got, nullptr);
        ends.push_back(posbench::bench::NowNs());
        if (got != kReply.size()) std::fprintf(stderr, "run %d: read %u bytes\n", run, got);
        usleep(20'000);
    }
    const std::vector<int64_t>& replies = peer.Finish();
    CloseHandle(port);
    return posbench::bench::MeasureLateness(replies, ends, kIntervalNs);
}

std::optional<Lateness> BenchPyserial(posbench::comm::PtyPair& pty) {
    posbench::bench::ReplyPeer peer(pty.MasterFd(), kReply, kRuns);
    const auto ends = posbench::bench::RunPyserialReads(pty.SlavePath(), kRuns);
    const std::vector<int64_t>& replies = peer.Finish();
    if (!ends) return std::nullopt;
    return posbench::bench::MeasureLateness(replies, *ends, kIntervalNs);
}

void PrintRow(const char* name, const Lateness& lateness) {
    std::printf("%-10s %10.3f ms %10.3f ms  (%d runs)\n", name, lateness.medianMs, lateness.maxMs,
                lateness.runs);
}

}  // namespace

int main(int argc, char** argv) {
    // --no-pyserial skips the comparison, which waits out pyserial's 10 s total each run.
    const bool comparePyserial = !(argc > 1 && std::string(argv[1]) == "--no-pyserial");
    char pattern[] = "/tmp/posbench-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    setenv("POSBENCH_DEVICES", pattern, 1);
    std::string error;
    auto pty = posbench::comm::PtyPair::Open(&error);
    if (!pty) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", error.c_str());
        return 1;
    }

    std::printf("Weight-request read: 16 bytes asked, 14 sent at once, %d runs.\n", kRuns);
    std::printf("Time past the ideal end (last byte + 100 ms):\n");
    std::printf("%-10s %13s %13s\n", "", "median", "max");
    const auto ours = BenchReadFile(*pty);
    if (!ours) {
        std::fprintf(stderr, "ReadFile run failed (error %u)\n", GetLastError());
        return 1;
    }
    PrintRow("ReadFile", *ours);

    if (!comparePyserial) {
        std::printf("pyserial: skipped\n");
    } else if (posbench::bench::PyserialAvailable()) {
        const auto theirs = BenchPyserial(*pty);
        if (theirs) {
            PrintRow("pyserial", *theirs);
            std::printf("%-10s %12.1fx %12.1fx  (pyserial / ReadFile)\n", "ratio",
                        theirs->medianMs / ours->medianMs, theirs->maxMs / ours->maxMs);
        } else {
            std::printf("pyserial: run failed\n");
        }
    } else {
        std::printf("pyserial: not installed\n");
    }
    const bool met = ours->medianMs < 0.5 && ours->maxMs < 1.0;
    std::printf("target median < 0.5 ms, max < 1 ms: %s\n", met ? "met" : "NOT met");
    std::filesystem::remove_all(pattern);
    return met ? 0 : 2;
}
