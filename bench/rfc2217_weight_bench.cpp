// Valmora's weight request over RFC 2217 against the virtual scale on its own paced
// 9600 7E1 line, replying 14 bytes: how long CScaleLink::RequestWeight takes from its
// start to its end, beside the physical limit, and beside pyserial's rfc2217:// client
// doing the same write and 16-byte read in the same run (runs of the two alternate, each
// on a scale of its own, since a line serves one tool at a time).
//
// The limit: at 9600 7E1 a byte is 10 bits, 1.042 ms; 2 bytes out, 14 back, then the
// 100 ms interval that ends the read: 116.67 ms. pyserial's network client ignores
// inter_byte_timeout, so each of its reads waits for its whole 10.048 s time-out and the
// comparison takes minutes; --no-pyserial skips it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/lateness_stats.h"
#include "bench/pyserial_reader.h"
#include "bench/reply_peer.h"
#include "devices/virtual-scale/virtual_scale.h"
#include "platform/comm/comm.h"
#include "platform/ui/message_box.h"
#include "scale/scale_instances.h"
#include "scale/scale_link.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"

using namespace posbench::vscale;
using namespace posbench::scale;

namespace {

using posbench::bench::Lateness;

constexpr int kRuns = 20;
constexpr int kReplyBytes = 14;
constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;
constexpr double kLimitMs = (2 + kReplyBytes) * kByteMs + 100.0;
constexpr int64_t kLimitNs = static_cast<int64_t>(kLimitMs * 1e6);
constexpr double kTargetMs = 1.0;

// pyserial's client: one request for every line on its standard input, then the time
// from the write to the end of the read, in ns, and the bytes read.
constexpr const char* kPyserialClient = R"(import sys, time, serial
port = serial.serial_for_url(sys.argv[1], baudrate=9600, bytesize=7, parity="E", stopbits=1,
                             timeout=10.048, inter_byte_timeout=0.1)
print("open", flush=True)
for line in sys.stdin:
    start = time.monotonic_ns()
    port.write(b"W\r")
    data = port.read(16)
    print(start, time.monotonic_ns(), len(data), flush=True)
)";

// Answers the link's configuration box at once, without showing it.
class NoBoxes : public posbench::ui::MessageBoxPresenter {
  public:
    int Present(const posbench::ui::MessageBoxRequest&) override { return IDOK; }
};

std::unique_ptr<VirtualScale> StartScale(const std::string& name) {
    ScaleLine line;
    line.network.serve = true;  // its own line: 9600 7E1, paced
    auto scale = std::make_unique<VirtualScale>(name, ScaleSettings{}, nullptr, line);
    std::string error;
    if (!scale->Start(&error)) {
        std::fprintf(stderr, "virtual scale %s: %s\n", name.c_str(), error.c_str());
        return nullptr;
    }
    return scale;
}

struct Samples {
    std::vector<int64_t> starts, ends;
    int shortReplies = 0;
};

void RequestOnce(Samples& ours) {
    const int64_t start = posbench::bench::NowNs();
    const BOOL got = TheScaleLink().RequestWeight();
    ours.ends.push_back(posbench::bench::NowNs());
    ours.starts.push_back(start);
    if (!got || std::strlen(reinterpret_cast<const char*>(TheScaleLink().m_Reply)) != kReplyBytes)
        ++ours.shortReplies;
}

bool PyserialOnce(posbench::comm::testing::ChildProcess& client, Samples& theirs) {
    client.Send("go");
    const auto line = client.ReadLine(20'000);
    long long start = 0, end = 0;
    int length = 0;
    if (!line || std::sscanf(line->c_str(), "%lld %lld %d", &start, &end, &length) != 3) {
        std::fprintf(stderr, "pyserial: %s\n", line.value_or("(no answer)").c_str());
        return false;
    }
    theirs.starts.push_back(start);
    theirs.ends.push_back(end);
    if (length != kReplyBytes) ++theirs.shortReplies;
    return true;
}

void PrintRow(const char* name, const Lateness& past) {
    std::printf("%-14s %10.3f ms %10.3f ms %+10.3f ms %+10.3f ms %8.4fx\n", name,
                kLimitMs + past.medianMs, kLimitMs + past.maxMs, past.medianMs, past.maxMs,
                (kLimitMs + past.medianMs) / kLimitMs);
}

}  // namespace

int main(int argc, char** argv) {
    const bool comparePyserial = !(argc > 1 && std::string(argv[1]) == "--no-pyserial");
    char pattern[] = "/tmp/posbench-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    setenv("POSBENCH_DEVICES", pattern, 1);
    NoBoxes noBoxes;
    posbench::ui::SetMessageBoxPresenter(&noBoxes);

    auto scale = StartScale("COM1");
    if (!scale) return 1;
    if (!TheScaleLink().Open(1, 9600, 7, EVENPARITY, ONESTOPBIT)) {
        std::fprintf(stderr, "cannot open COM1 -> %s\n", scale->SlavePath().c_str());
        return 1;
    }

    posbench::comm::testing::ChildProcess client;
    std::unique_ptr<VirtualScale> theirScale;
    bool withPyserial = comparePyserial && posbench::bench::PyserialAvailable();
    if (withPyserial) {
        theirScale = StartScale("COM2");
        withPyserial =
            theirScale &&
            client.Start({"/usr/bin/python3", "-c", kPyserialClient, theirScale->SlavePath()}) &&
            client.WaitForLine("open", 20'000);
        if (!withPyserial) std::fprintf(stderr, "pyserial's client did not open its port\n");
    }

    Samples ours, theirs;
    for (int run = 0; run < kRuns; ++run) {
        RequestOnce(ours);
        usleep(20'000);
        if (withPyserial && !PyserialOnce(client, theirs)) withPyserial = false;
        usleep(20'000);
    }
    TheScaleLink().Close();

    std::printf(
        "Weight request over RFC 2217: virtual scale at 9600 7E1, paced, %d-byte reply, "
        "%d runs, interleaved.\n",
        kReplyBytes, kRuns);
    std::printf("Physical limit: (2 + %d) bytes x %.3f ms + 100 ms interval = %.3f ms\n",
                kReplyBytes, kByteMs, kLimitMs);
    std::printf("%-14s %13s %13s %13s %13s %9s\n", "", "median", "max", "median-limit", "max-limit",
                "med/limit");
    const Lateness ourPast = posbench::bench::MeasureLateness(ours.starts, ours.ends, kLimitNs);
    PrintRow("RequestWeight", ourPast);
    if (ours.shortReplies > 0) std::printf("RequestWeight: %d short replies\n", ours.shortReplies);
    if (withPyserial) {
        const Lateness theirPast =
            posbench::bench::MeasureLateness(theirs.starts, theirs.ends, kLimitNs);
        PrintRow("pyserial", theirPast);
        if (theirs.shortReplies > 0)
            std::printf("pyserial: %d short replies\n", theirs.shortReplies);
        std::printf("%-14s %12.1fx %12.1fx  (pyserial / RequestWeight)\n", "ratio",
                    (kLimitMs + theirPast.medianMs) / (kLimitMs + ourPast.medianMs),
                    (kLimitMs + theirPast.maxMs) / (kLimitMs + ourPast.maxMs));
        std::printf(
            "pyserial's network client ignores inter_byte_timeout: its reads wait for "
            "the whole 10.048 s time-out.\n");
    } else {
        std::printf("pyserial: %s\n", comparePyserial ? "not available" : "skipped");
    }
    const bool met = ours.shortReplies == 0 && ourPast.medianMs < kTargetMs;
    std::printf("target median within %.0f ms of the limit: %s\n", kTargetMs,
                met ? "met" : "NOT met");
    client.Stop();
    theirScale.reset();
    scale.reset();
    std::filesystem::remove_all(pattern);
    return met ? 0 : 2;
}
