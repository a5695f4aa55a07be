// How soon a printer that is switched off is noticed: the printer link opens the
// virtual printer with --offline (it never reads), sends the reset the dialog sends on
// opening, then Print Barber Pole jobs until one fails, and prints how many bytes the
// line took before the failure and which job reported it. On a pseudo-terminal the
// kernel's buffer takes bytes that never leave; on a network serial port the printer
// holds CTS low, so the first write runs into its time-out; a raw TCP printer takes what
// its receive buffer holds, then its window closes.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/counting_printer_calls.h"
#include "platform/ui/message_box.h"
#include "printer/printer_device_calls.h"
#include "printer/printer_link.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"
#include "tests/support/private_namespace.h"

namespace {

constexpr int kMostJobs = 500;

class NoBoxes : public posbench::ui::MessageBoxPresenter {
  public:
    int Present(const posbench::ui::MessageBoxRequest&) override { return IDOK; }
};

struct Outcome {
    bool opened = false;
    bool resetFailed = false;
    int failedJob = 0;  // 1 for the first barber pole; 0 when none failed
    long taken = 0;
    double failingJobMs = 0;
};

Outcome Measure(const std::vector<std::string>& options) {
    Outcome outcome;
    posbench::testing::PrivateNamespace names;
    posbench::comm::testing::ChildProcess printer;
    std::vector<std::string> args = {VIRTUAL_PRINTER_PROGRAM, "COM3", "--out", names.out};
    args.insert(args.end(), options.begin(), options.end());
    if (!printer.Start(args) || !printer.WaitForLine("COM3 -> ", 10'000)) return outcome;

    posbench::bench::CountingPrinterCalls calls;
    const posbench::printer::ScopedPrinterDeviceCalls counting(calls);
    CPrinterLink link;
    outcome.opened = link.OpenPort("COM3") != 0;
    if (outcome.opened) {
        link.InitializePrinter();
        outcome.resetFailed = link.m_dwBytesWritten != 2;
        for (int job = 1; job <= kMostJobs; ++job) {
            const auto start = std::chrono::steady_clock::now();
            if (!link.PrintBarberPole()) {
                outcome.failedJob = job;
                outcome.failingJobMs = std::chrono::duration<double, std::milli>(
                                           std::chrono::steady_clock::now() - start)
                                           .count();
                break;
            }
        }
        outcome.taken = calls.taken;
        link.ClosePort();
    }
    return outcome;
}

void PrintRow(const char* line, const Outcome& outcome) {
    if (!outcome.opened) {
        std::printf("%-22s could not open the port\n", line);
        return;
    }
    if (outcome.failedJob == 0) {
        std::printf("%-22s no failure in %d jobs, %ld bytes taken\n", line, kMostJobs,
                    outcome.taken);
        return;
    }
    std::printf("%-22s %10ld bytes %8d %16s %10.0f ms\n", line, outcome.taken, outcome.failedJob,
                outcome.resetFailed ? "failed" : "taken", outcome.failingJobMs);
}

}  // namespace

int main() {
    NoBoxes noBoxes;
    posbench::ui::SetMessageBoxPresenter(&noBoxes);
    std::printf(
        "A printer that is off (--offline): the reset (2 bytes), then Print Barber Pole\n"
        "(547 bytes each) until one fails.\n");
    std::printf("%-22s %16s %8s %16s %13s\n", "line", "taken before", "failing", "the reset",
                "failing job");
    std::printf("%-22s %16s %8s %16s %13s\n", "", "the failure", "job", "", "took");
    PrintRow("pseudo-terminal", Measure({"--offline"}));
    PrintRow("RFC 2217 (CTS low)", Measure({"--rfc2217", "--offline"}));
    PrintRow("raw TCP (window full)", Measure({"--tcp=0", "--offline"}));
    return 0;
}
