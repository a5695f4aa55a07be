// Soak: weight requests through Valmora's scale dialog and sample receipts through
// Corvane's printer dialog, headless, against the virtual scale and printer programs
// (so that their memory is not counted here), with the port closed and opened again now and then.
// Prints resident memory and open descriptors after a warm-up and at the end; neither should grow.
//
//   build/bench/soak_bench [--weights N] [--receipts N] [--check]
//
// --check ends with status 1 when either grew beyond 1 % (descriptors: at all), or the
// dialogs did not behave; the short run in the test suite uses it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/process_usage.h"
#include "platform/comm/device_namespace.h"
#include "platform/ui/headless/test_driver.h"
#include "printer/corvane_resource_ids.h"
#include "printer/corvane_resources.h"
#include "printer/printer_dlg.h"
#include "printer/printer_link.h"
#include "printer/the_printer_link.h"
#include "scale/scale_dlg.h"
#include "scale/scale_instances.h"
#include "scale/scale_link.h"
#include "scale/valmora_resources.h"

using namespace posbench::scale;
using namespace posbench::printer;

extern char** environ;

namespace {

using posbench::bench::CurrentUsage;
using posbench::bench::ProcessUsage;
using posbench::ui::testing::HeadlessDriver;

constexpr int kReopenEvery = 100;  // weight requests, or receipts / 10
constexpr double kAllowedGrowth = 0.01;

// The scale dialog's controls.
constexpr int kReply = 1000, kGetWeight = 1005, kPort = 1008, kOpenPort = 1015, kClosePort = 1016;
const char* const kHexReply = " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 30h 0Dh 03h";

struct Options {
    int weights = 2000;
    int receipts = 200;
    bool check = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            options.check = true;
        } else if ((arg == "--weights" || arg == "--receipts") && i + 1 < argc) {
            const int n = std::atoi(argv[++i]);
            if (n <= 0) return false;
            (arg == "--weights" ? options.weights : options.receipts) = n;
        } else {
            return false;
        }
    }
    return true;
}

// A phase's usage after its warm-up and at its end.
struct Growth {
    const char* what;
    ProcessUsage start, end;
    bool Within() const {
        const double allowed = static_cast<double>(start.residentBytes) * kAllowedGrowth;
        return static_cast<double>(end.residentBytes) <=
                   static_cast<double>(start.residentBytes) + allowed &&
               end.openDescriptors <= start.openDescriptors;
    }
    void Print() const {
        const double growth = start.residentBytes == 0
                                  ? 0
                                  : 100.0 *
                                        (static_cast<double>(end.residentBytes) -
                                         static_cast<double>(start.residentBytes)) /
                                        static_cast<double>(start.residentBytes);
        std::printf("  %-17s resident %8.1f KB -> %8.1f KB (%+.2f %%), descriptors %d -> %d  %s\n",
                    what, start.residentBytes / 1024.0, end.residentBytes / 1024.0, growth,
                    start.openDescriptors, end.openDescriptors, Within() ? "ok" : "GREW");
    }
};

// Steps run before the first reading: a tenth of them, at least 10.
int WarmUpOf(int count) {
    return std::max(10, count / 10);
}

// Runs `count` steps after the warm-up.
template <typename Step>
Growth Soak(const char* what, int count, Step step) {
    const int warmUp = WarmUpOf(count);
    for (int i = 0; i < warmUp; ++i) step(i);
    // Measuring reads /proc: its buffers are warmed up too, or the first reading would
    // leave its own pages in the second.
    CurrentUsage();
    Growth growth{what, CurrentUsage(), {}};
    for (int i = 0; i < count; ++i) step(i);
    growth.end = CurrentUsage();
    return growth;
}

// A virtual device program, started directly (no shell) with the soak's namespace;
// ready once its name is in the namespace.
class DeviceProgram {
  public:
    DeviceProgram(const std::string& name, std::vector<std::string> args) : m_name(name) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 500 && m_pid > 0 && !Ready(); ++i) ::usleep(10'000);
    }
    ~DeviceProgram() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    bool Ready() const { return posbench::comm::ResolveDevice(m_name).has_value(); }

  private:
    std::string m_name;
    pid_t m_pid = -1;
};

Growth SoakWeights(int count, bool& behaved) {
    posbench::ui::RegisterResources(ValmoraResources());
    // Two bytes after each reply make 16 in all: the read ends at its count, not 100 ms
    // after the last byte.
    DeviceProgram scale("COM7", {VIRTUAL_SCALE_PROGRAM, "COM7", "--extra", "2"});
    if (!scale.Ready()) {
        std::fprintf(stderr, "soak: the virtual scale did not start\n");
        behaved = false;
        return {"weight requests", {}, {}};
    }
    HeadlessDriver ui;
    CScaleDlg dlg;
    ui.Open(dlg);
    ui.SelectItem(kPort, "7");
    auto openPort = [&] {
        ui.ExpectMessageBox("SERIAL COMM CONFIGURATION");
        ui.Click(kOpenPort);
    };
    openPort();
    ui.ClearRecord();
    if (!TheScaleLink().IsOpen()) {
        std::fprintf(stderr, "soak: COM7 did not open\n");
        behaved = false;
    }
    Growth growth = Soak("weight requests", count, [&](int i) {
        if (i % kReopenEvery == kReopenEvery - 1) {
            ui.Click(kClosePort);
            openPort();
        }
        ui.Click(kGetWeight);
        if (ui.Text(kReply) != kHexReply && behaved) {
            std::fprintf(stderr, "soak: request %d: reply \"%s\"\n", i, ui.Text(kReply).c_str());
            behaved = false;
        }
        ui.ClearRecord();
    });
    ui.Click(kClosePort);
    ui.Close();
    TheScaleLink().Close();
    return growth;
}

// The receipts the virtual printer cut and saved.
int SavedReceipts(const std::string& dir) {
    int count = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(dir, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        count += it->path().extension() == ".png" ? 1 : 0;
    return count;
}

Growth SoakReceipts(int count, const std::string& receiptsDir, bool& behaved) {
    posbench::ui::RegisterResources(CorvaneResources());
    DeviceProgram printer("COM3", {VIRTUAL_PRINTER_PROGRAM, "COM3", "--out", receiptsDir});
    if (!printer.Ready()) {
        std::fprintf(stderr, "soak: the virtual printer did not start\n");
        behaved = false;
        return {"sample receipts", {}, {}};
    }
    HeadlessDriver ui;
    CPrinterDlg dlg;
    ui.Open(dlg);
    auto openPort = [&] {
        ui.ExpectMessageBox("SERIAL COMM DATA");
        ui.Click(IDC_COM3);
        if (!ThePrinterLink().IsOpen()) behaved = false;
    };
    openPort();
    ui.ClearRecord();
    const int reopenEvery = kReopenEvery / 10;
    Growth growth = Soak("sample receipts", count, [&](int i) {
        if (i % reopenEvery == reopenEvery - 1) {
            ui.Click(IDC_CLOSE_PORT);
            openPort();
            ui.ClearRecord();
        }
        ui.Click(IDC_PRINT_SAMPLE);
        if (!ui.MessageBoxes().empty() && behaved) {
            std::fprintf(stderr, "soak: receipt %d: box \"%s\"\n", i,
                         ui.MessageBoxes()[0].caption.c_str());
            behaved = false;
        }
        ui.ClearRecord();
    });
    ui.Click(IDC_CLOSE_PORT);
    ui.Close();
    // The printer renders each receipt as it comes and may lag behind: every one sent
    // must come out.
    const int expected = count + WarmUpOf(count);
    for (int waited = 0; waited < 3000 && SavedReceipts(receiptsDir) < expected; ++waited)
        ::usleep(10'000);
    const int saved = SavedReceipts(receiptsDir);
    std::printf("  the virtual printer saved %d receipts of %d\n", saved, expected);
    if (saved != expected) behaved = false;
    return growth;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: soak_bench [--weights N] [--receipts N] [--check]\n");
        return 2;
    }
    // A device namespace of the soak's own, so no real serial device is ever touched.
    char pattern[] = "/tmp/posbench-soak-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    ::setenv("POSBENCH_DEVICES", (dir + "/devices").c_str(), 1);

    bool behaved = true;
    std::printf("Soak: %d weight requests, %d sample receipts (after a warm-up):\n",
                options.weights, options.receipts);
    const Growth weights = SoakWeights(options.weights, behaved);
    weights.Print();
    const Growth receipts = SoakReceipts(options.receipts, dir + "/receipts", behaved);
    receipts.Print();
    if (::testing::UnitTest::GetInstance()->Failed()) {
        std::fprintf(stderr, "soak: the dialog driver saw a misuse (see above)\n");
        behaved = false;
    }
    std::printf("target: no growth beyond 1 %%: %s; dialogs %s\n",
                weights.Within() && receipts.Within() ? "met" : "NOT met",
                behaved ? "behaved" : "did NOT behave");

    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (!options.check) return 0;
    return weights.Within() && receipts.Within() && behaved ? 0 : 1;
}
