// Corvane's print jobs at wire speed: Print Sample, Print Barber Pole and Print BarCode
// pressed in the headless printer dialog, sent over RFC 2217 to the virtual printer's
// network serial port on its own paced line (115200 8N1, RTS/CTS). For each job: the
// time from the press to the last byte reaching the printer's end of the line, beside
// the time its bytes need on the wire (10 bits a byte at 115200 baud). Medians of the
// runs; the target is the wire time plus 2 % and 5 ms.
//
//   build/bench/print_job_bench [--runs N]
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/counting_printer_calls.h"
#include "bench/median.h"
#include "devices/line/serial_port_server.h"
#include "devices/virtual-printer/printer_options.h"
#include "platform/comm/device_namespace.h"
#include "platform/ui/headless/test_driver.h"
#include "printer/corvane_resource_ids.h"
#include "printer/corvane_resources.h"
#include "printer/printer_dlg.h"
#include "printer/printer_link.h"
#include "printer/the_printer_link.h"
#include "tests/support/private_namespace.h"

using namespace posbench::printer;
using Clock = std::chrono::steady_clock;
using posbench::bench::Median;

namespace {

constexpr int kDefaultRuns = 15;
constexpr double kBitsPerByte = 10;  // start bit, 8 data bits, stop bit
constexpr double kBaud = 115200;
constexpr double kTargetShare = 0.02;
constexpr double kTargetSlackMs = 5;
// A job's bytes that have not all arrived by then count as lost.
constexpr auto kArrivalLimit = std::chrono::seconds(10);

// The printer's end of the line: counts what arrives and when the last of it came.
class LineEnd {
  public:
    explicit LineEnd(int fd) : m_fd(fd), m_thread([this] { Read(); }) {}
    ~LineEnd() {
        m_stop = true;
        m_thread.join();
    }
    LineEnd(const LineEnd&) = delete;
    LineEnd& operator=(const LineEnd&) = delete;

    long Received() const { return m_received; }
    // The arrival of the byte that made the count reach `count`, once it has.
    bool WaitFor(long count, Clock::time_point& last) const {
        const auto until = Clock::now() + kArrivalLimit;
        while (m_received < count) {
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        last = Clock::time_point(Clock::duration(m_lastArrival.load()));
        return true;
    }

  private:
    void Read() {
        unsigned char buffer[4096];
        while (!m_stop) {
            pollfd in = {m_fd, POLLIN, 0};
            if (::poll(&in, 1, 50) <= 0) continue;
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) continue;
            m_lastArrival = Clock::now().time_since_epoch().count();
            m_received += n;
        }
    }

    int m_fd;
    std::atomic<long> m_received{0};
    std::atomic<Clock::rep> m_lastArrival{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Job {
    const char* name;
    int button;
    std::vector<double> ms;
    long bytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = kDefaultRuns;
    if (argc == 3 && std::string(argv[1]) == "--runs") runs = std::max(1, std::atoi(argv[2]));
    posbench::testing::PrivateNamespace names;

    posbench::line::SerialPortServerConfig config;
    config.deviceLine =
        posbench::line::NetworkLineDefaults(posbench::vprinter::kPrinterOwnLine).line;
    config.deviceNoun = "printer";
    posbench::line::SerialPortServer server(config, [](const std::string&) {});
    std::string error;
    if (!server.Start(&error) || !posbench::comm::RegisterDevice("COM3", server.Url(), &error)) {
        std::fprintf(stderr, "print_job_bench: %s\n", error.c_str());
        return 1;
    }
    const int lineFd = server.TakeDeviceFd();

    posbench::bench::CountingPrinterCalls calls;
    const ScopedPrinterDeviceCalls counting(calls);
    posbench::ui::RegisterResources(CorvaneResources());
    posbench::ui::testing::HeadlessDriver ui;
    CPrinterDlg dlg;
    ui.Open(dlg);
    ui.ExpectMessageBox("SERIAL COMM DATA");
    ui.Click(IDC_COM3);
    if (!ThePrinterLink().IsOpen()) {
        std::fprintf(stderr, "print_job_bench: the dialog could not open COM3\n");
        return 1;
    }

    std::vector<Job> jobs = {{"Print Sample", IDC_PRINT_SAMPLE, {}},
                             {"Print Barber Pole", IDC_PRINT_BARBER_POLE, {}},
                             {"Print BarCode", IDC_PRINT_BARCODE, {}}};
    bool complete = true;
    {
        LineEnd printer(lineFd);
        // What opening the port sent (the reset) arrives before the first job starts.
        Clock::time_point last;
        complete = printer.WaitFor(calls.taken, last);
        // Runs alternate between the jobs, so a change of load touches all of them alike.
        for (int run = 0; run < runs && complete; ++run) {
            for (Job& job : jobs) {
                ui.ClearRecord();
                const long before = calls.taken;
                const auto press = Clock::now();
                ui.Click(job.button);
                job.bytes = calls.taken - before;
                if (!printer.WaitFor(calls.taken, last) || !ui.MessageBoxes().empty()) {
                    std::fprintf(stderr, "print_job_bench: %s did not arrive whole\n", job.name);
                    complete = false;
                    break;
                }
                job.ms.push_back(std::chrono::duration<double, std::milli>(last - press).count());
                // The line is idle again before the next press.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
    ui.Click(IDC_CLOSE_PORT);
    ui.Close();
    server.Stop();
    ::close(lineFd);
    if (!complete) return 1;

    std::printf(
        "Print jobs over RFC 2217 at 115200 8N1 with RTS/CTS, press to last byte,\n"
        "medians of %d runs:\n",
        runs);
    std::printf("  %-18s %7s %10s %10s %8s %10s  %s\n", "job", "bytes", "wire", "took", "ratio",
                "over wire", "target (+2 % + 5 ms)");
    for (const Job& job : jobs) {
        const double wireMs = static_cast<double>(job.bytes) * kBitsPerByte * 1000.0 / kBaud;
        const double ms = Median(job.ms);
        const bool met = ms <= wireMs * (1 + kTargetShare) + kTargetSlackMs;
        std::printf("  %-18s %7ld %7.1f ms %7.1f ms %7.3fx %7.1f ms  %s\n", job.name, job.bytes,
                    wireMs, ms, wireMs > 0 ? ms / wireMs : 0, ms - wireMs, met ? "met" : "NOT met");
    }
    return 0;
}
