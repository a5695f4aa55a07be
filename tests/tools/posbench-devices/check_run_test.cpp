// Many devices checked at once, in-process against virtual scales on pseudo-terminals and
// network serial ports: the run takes about as long as its slowest device, no more
// devices are being opened at once than asked, and the deadline ends what has not
// answered.
#include "tools/posbench-devices/check_run.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "devices/virtual-scale/virtual_scale.h"
#include "platform/comm/device_namespace.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"
#include "tests/support/pty_device.h"
#include "tests/support/user_locale.h"

namespace posbench::devices {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using vscale::ScaleLine;
using vscale::ScaleSettings;
using vscale::VirtualScale;

// Each test fills a device namespace of its own with virtual scales, scripted servers or bare
// pseudo-terminals, hands RunChecks a list of names, and compares the reports and the time taken
// with what those devices were set up to do. The devices live in the test process, so they must be
// started and registered before the run and stay alive until it returns. AddScale keeps the scales
// and the list of names in step: the scale at an index of scales_ is the one named at that index
// of devices_, unless a test writes the list by hand. Time bounds sit between what the expected
// behaviour takes and what the wrong one would.
class CheckRunTest : public PrivateNamespaceTest {
  protected:
    // Starts a scale named COM<number>, over the network when asked.
    void AddScale(int number, ScaleSettings settings, bool network = false) {
        AddScale("COM" + std::to_string(number), settings, network);
    }
    void AddScale(const std::string& name, ScaleSettings settings, bool network = false) {
        ScaleLine line;
        line.network.serve = network;
        scales_.push_back(std::make_unique<VirtualScale>(name, settings, nullptr, line));
        std::string error;
        // A failed assertion returns from AddScale only, not from the calling test. The name is
        // then left out of devices_, so the list holds only scales that started.
        ASSERT_TRUE(scales_.back()->Start(&error)) << error;
        devices_.push_back({DeviceKind::kScale, name});
    }
    static ScaleSettings Slow(int delayMs) {
        ScaleSettings settings;
        settings.delayMs = delayMs;
        return settings;
    }
    std::vector<std::unique_ptr<VirtualScale>> scales_;
    std::vector<DeviceToCheck> devices_;
};

// The descriptors this process holds.
std::size_t OpenDescriptors() {
    std::size_t count = 0;
    // The iterator's own descriptor is counted as well. It is there on every call, so two counts
    // can still be compared.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

TEST_F(CheckRunTest, DevicesAreCheckedAtOnceNotOneAfterAnother) {
    // Odd numbers sit on pseudo-terminals and even ones on the network, so twelve of each kind are
    // checked in the same run.
    for (int i = 1; i <= 24; ++i) AddScale(i, Slow(400), i % 2 == 0);
    // Counted once the scales are up, because their descriptors belong to this process too. What
    // differs after the run can then only come from the run.
    const std::size_t descriptors = OpenDescriptors();
    const auto start = std::chrono::steady_clock::now();
    const CheckRun run = RunChecks(devices_, CheckRunOptions{});
    const double ms = MillisecondsSince(start);
    // Fatal, since an empty list of reports would pass the loop below without checking a device.
    ASSERT_EQ(run.reports.size(), devices_.size());
    for (const DeviceReport& report : run.reports) {
        EXPECT_EQ(report.result, CheckResult::kOk) << report.device.name << ": " << report.detail;
        EXPECT_EQ(report.status, "01.23 LB, ok") << report.device.name;
    }
    // One after another they would take 24 x 0.5 s.
    EXPECT_LT(ms, 4000) << "24 scales answering after 400 ms each";
    EXPECT_FALSE(run.stragglers);
    // Neither the devices nor the room made for them in the descriptor table stay open.
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

// A device server that takes the connection and never speaks: opening it waits the 2 s
// the network port gives the server's agreement, then the client goes.
void SayNothing(int client) {
    char byte;
    // What the client sends is read and dropped, never answered. The loop ends when read returns
    // 0, the client having closed, or fails.
    while (::read(client, &byte, 1) > 0) {
    }
}

std::string UrlOf(const posbench::comm::testing::ScriptedServer& server) {
    return "rfc2217://127.0.0.1:" + std::to_string(server.Port());
}

TEST_F(CheckRunTest, JobsBoundTheOpensAtOneMomentAndAWaitingDeviceIsNoOpen) {
    posbench::comm::testing::ScriptedServer first(SayNothing), second(SayNothing);
    std::string error;
    ASSERT_TRUE(comm::RegisterDevice("COM1", UrlOf(first), &error)) << error;
    ASSERT_TRUE(comm::RegisterDevice("COM2", UrlOf(second), &error)) << error;
    devices_ = {{DeviceKind::kPrinter, "COM1"}, {DeviceKind::kPrinter, "COM2"}};
    CheckRunOptions options;
    // With one job the second open has to wait for the first to give up. Two waits of about 2 s
    // make some 4 s; side by side they would end after about 2 s and miss the bound of 3800 ms.
    options.jobs = 1;
    auto start = std::chrono::steady_clock::now();
    CheckRun run = RunChecks(devices_, options);
    EXPECT_GE(MillisecondsSince(start), 2 * 1900) << "one open at a time";
    for (const DeviceReport& report : run.reports)
        EXPECT_EQ(report.result, CheckResult::kError) << report.detail;

    // Opening is bounded, waiting for an answer is not: one open at a time still lets
    // slow scales wait side by side.
    devices_.clear();
    // The numbers begin at 3 because COM1 and COM2 are still registered for the two servers.
    for (int i = 3; i <= 8; ++i) AddScale(i, Slow(400));
    start = std::chrono::steady_clock::now();
    run = RunChecks(devices_, options);
    for (const DeviceReport& report : run.reports) EXPECT_TRUE(report.passed) << report.detail;
    // The bound is 1500 ms. Six answers of 400 ms awaited in turn would take at least 2400 ms, so
    // the run stays below it only when the waits overlap.
    EXPECT_LT(MillisecondsSince(start), 6 * 500 / 2) << "six scales answering after 400 ms each";
}

TEST_F(CheckRunTest, TheDeadlineEndsWhatHasNotAnsweredAndDoesNotMultiply) {
    ScaleSettings silent;
    silent.silent = true;
    // Scales 4, 8 and 12 are silent, and 3, 6, 9 and 12 are on the network. The deadline is thus
    // tried on both kinds of port: 4 and 8 are silent pseudo-terminals, 12 a silent network port.
    for (int i = 1; i <= 12; ++i) AddScale(i, i % 4 == 0 ? silent : ScaleSettings{}, i % 3 == 0);
    CheckRunOptions options;
    options.timeout = std::chrono::milliseconds(1500);
    const auto start = std::chrono::steady_clock::now();
    const CheckRun run = RunChecks(devices_, options);
    const double ms = MillisecondsSince(start);
    for (std::size_t i = 0; i < run.reports.size(); ++i) {
        const DeviceReport& report = run.reports[i];
        // Reports come in the order of the list, so index 3 is COM4, the first silent scale.
        const bool quiet = (i + 1) % 4 == 0;
        EXPECT_EQ(report.result, quiet ? CheckResult::kTimedOut : CheckResult::kOk)
            << report.device.name << ": " << report.detail;
        EXPECT_EQ(report.passed, !quiet);
    }
    // Without the deadline each silent scale takes the request's 10 s read time-out.
    EXPECT_GE(ms, 1400);
    // The lower bound shows that the silent scales were given their time, this one that no 10 s
    // read was sat out.
    EXPECT_LT(ms, 5000);
}

TEST_F(CheckRunTest, AHeldPortIsBusyAndANameWithoutDeviceNotFound) {
    AddScale(7, ScaleSettings{});
    // A share mode of 0 asks for the port exclusively. The handle stays open across the run, so
    // the check meets a port that is taken even though the holder is this same process.
    const HANDLE held = CreateFileA("\\\\.\\COM7", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // COM8 is never registered. Without an entry there is no target to report, hence the empty one
    // expected below.
    devices_.push_back({DeviceKind::kPrinter, "COM8"});
    const auto start = std::chrono::steady_clock::now();
    const CheckRun run = RunChecks(devices_, CheckRunOptions{});
    EXPECT_LT(MillisecondsSince(start), 2000) << "a held port is not waited for";
    ASSERT_EQ(run.reports.size(), 2u);
    EXPECT_EQ(run.reports[0].result, CheckResult::kBusy) << run.reports[0].detail;
    EXPECT_EQ(run.reports[1].result, CheckResult::kNotFound);
    EXPECT_TRUE(run.reports[1].target.empty());
    CloseHandle(held);
}

TEST_F(CheckRunTest, NamesMatchAsTheNamespaceMatchesThemInATurkishLocaleToo) {
    AddScale("SCALEI", ScaleSettings{});
    // There, tolower('I') is not 'i'.
    posbench::testing::UserLocale turkish("tr_TR");
    ASSERT_TRUE(turkish.Built()) << "localedef (packages locales, libc-l10n) is needed";
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    // The list is written by hand because devices_ holds the name in the spelling it was
    // registered with, which would match without any folding.
    const CheckRun run = RunChecks({{DeviceKind::kScale, "scalei"}}, CheckRunOptions{});
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].result, CheckResult::kOk) << run.reports[0].detail;
    EXPECT_EQ(run.reports[0].target, scales_[0]->SlavePath());
}

TEST_F(CheckRunTest, TwoNamesForOneDeviceCheckItOnceAndSaySo) {
    AddScale(1, ScaleSettings{});
    const std::string node = scales_[0]->SlavePath();
    // Another name for the same target, and one through a link of its own (as
    // /dev/serial/by-id/... is for /dev/ttyUSB0).
    const std::string link = root_ + "/by-id-scale";
    std::filesystem::create_symlink(node, link);
    std::string error;
    // COM2 and LPT1 lead straight to the node and COM3 gets there through the link, so comparing
    // the target texts alone would miss COM3.
    ASSERT_TRUE(comm::RegisterDevice("COM2", node, &error)) << error;
    ASSERT_TRUE(comm::RegisterDevice("COM3", link, &error)) << error;
    ASSERT_TRUE(comm::RegisterDevice("LPT1", node, &error)) << error;
    const CheckRun run = RunChecks({{DeviceKind::kScale, "COM1"},
                                    {DeviceKind::kScale, "COM2"},
                                    {DeviceKind::kScale, "COM3"},
                                    {DeviceKind::kPrinter, "LPT1"}},
                                   CheckRunOptions{});
    ASSERT_EQ(run.reports.size(), 4u);
    EXPECT_EQ(run.reports[0].result, CheckResult::kOk) << run.reports[0].detail;
    // COM1 comes first in the list and is the one actually checked. It carries no remark; the
    // later names refer to it.
    EXPECT_TRUE(run.reports[0].detail.empty()) << run.reports[0].detail;
    // Index 1 is COM2 and index 2 is COM3. Both repeat the result and status of COM1 under their
    // own names.
    for (std::size_t i : {1u, 2u}) {
        const DeviceReport& report = run.reports[i];
        EXPECT_EQ(report.device.name, "COM" + std::to_string(i + 1));
        EXPECT_EQ(report.result, CheckResult::kOk) << report.device.name << ": " << report.detail;
        EXPECT_TRUE(report.passed);
        EXPECT_EQ(report.status, "01.23 LB, ok");
        EXPECT_EQ(report.detail, "the same device as COM1");
    }
    // The report keeps the target as registered, not the node the link resolves to.
    EXPECT_EQ(run.reports[2].target, link);
    // Named as a printer, the scale is not asked a printer's questions.
    EXPECT_EQ(run.reports[3].device.name, "LPT1");
    EXPECT_EQ(run.reports[3].device.kind, DeviceKind::kPrinter);
    EXPECT_EQ(run.reports[3].target, node);
    EXPECT_EQ(run.reports[3].result, CheckResult::kError);
    EXPECT_FALSE(run.reports[3].passed);
    EXPECT_EQ(run.reports[3].detail, "the same device as COM1, which is checked as a scale");
    EXPECT_FALSE(run.reports[3].printer.has_value());
    EXPECT_TRUE(run.reports[3].status.empty()) << "nothing the scale said is a printer's status";
    EXPECT_FALSE(run.reports[3].scale.has_value());
}

TEST_F(CheckRunTest, AnEntryWhoseDeviceIsGoneSaysWhatItPointsAt) {
    std::string error;
    // Registering a path that does not exist succeeds, so an entry can outlast its device.
    ASSERT_TRUE(comm::RegisterDevice("COM5", root_ + "/unplugged", &error)) << error;
    const CheckRun run = RunChecks({{DeviceKind::kScale, "com5"}, {DeviceKind::kPrinter, "COM6"}},
                                   CheckRunOptions{});
    ASSERT_EQ(run.reports.size(), 2u);
    EXPECT_EQ(run.reports[0].result, CheckResult::kNotFound);
    // The two kinds of not found differ here: an entry whose device is gone still reports its
    // target, while a name without an entry has none. The detail repeats the name as it was asked
    // for, com5 and not COM5.
    EXPECT_EQ(run.reports[0].target, root_ + "/unplugged");
    EXPECT_EQ(run.reports[0].detail,
              "com5 points at " + root_ + "/unplugged, which is not present now");
    EXPECT_EQ(run.reports[1].result, CheckResult::kNotFound);
    EXPECT_TRUE(run.reports[1].target.empty());
    EXPECT_EQ(run.reports[1].detail, "COM6 names no device");
}

// A device whose far end reads the question, then goes away (the master end of its
// pseudo-terminal closed, as an adapter pulled out hangs up its tty).
class VanishingDevice {
  public:
    // questionBytes is how much the far end reads before it hangs up, so the device vanishes after
    // the question has arrived and before an answer.
    VanishingDevice(const std::string& name, std::size_t questionBytes) {
        std::string error;
        pty_ = comm::PtyPair::Open(&error);
        EXPECT_TRUE(pty_) << error;
        EXPECT_TRUE(comm::RegisterDevice(name, pty_->SlavePath(), &error)) << error;
        // Started last, because the thread uses pty_ through this and needs the pair to be open.
        peer_ = std::thread([this, questionBytes] {
            std::size_t got = 0;
            char buffer[64];
            // A question may arrive in pieces, so the bytes are added up until the whole of it is
            // there.
            while (got < questionBytes) {
                pollfd watched{pty_->MasterFd(), POLLIN, 0};
                // Without a limit a question that never comes would leave the thread waiting and
                // the join in the destructor stuck. After 5 s without a byte it hangs up anyway.
                if (::poll(&watched, 1, 5000) <= 0) break;
                const ssize_t n = ::read(pty_->MasterFd(), buffer, sizeof buffer);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            pty_->CloseMaster();
        });
    }
    // The join comes before the members are destroyed, so pty_ outlives the thread that uses it.
    ~VanishingDevice() { peer_.join(); }

  private:
    std::optional<comm::PtyPair> pty_;
    std::thread peer_;
};

TEST_F(CheckRunTest, ADeviceThatWentAwayMidRequestIsAnErrorInTheSystemsWords) {
    VanishingDevice scale("COM1", 2);    // "W" CR
    VanishingDevice printer("LPT1", 3);  // DLE EOT 1
    CheckRunOptions options;
    options.timeout = std::chrono::milliseconds(3000);
    const auto start = std::chrono::steady_clock::now();
    const CheckRun run =
        RunChecks({{DeviceKind::kScale, "COM1"}, {DeviceKind::kPrinter, "LPT1"}}, options);
    // The deadline is 3000 ms, so a run that ends within 2500 ms was not ended by it.
    EXPECT_LT(MillisecondsSince(start), 2500) << "the hang-up ends the check, not the deadline";
    ASSERT_EQ(run.reports.size(), 2u);
    for (const DeviceReport& report : run.reports) {
        EXPECT_EQ(report.result, CheckResult::kError)
            << report.device.name << ": " << report.detail;
        EXPECT_FALSE(report.passed);
        // The expected text is taken from strerror instead of being spelled out, so it follows the
        // wording of the C library.
        EXPECT_THAT(report.detail, ::testing::HasSubstr(std::strerror(EIO))) << report.device.name;
        EXPECT_THAT(report.detail, ::testing::Not(::testing::HasSubstr("deadline")));
    }
}

TEST_F(CheckRunTest, ANetworkPrinterThatDropsTheConnectionMidRequestIsAnError) {
    // A raw TCP printer that reads the question and closes its side (switched off).
    posbench::comm::testing::ScriptedServer server([](int client) {
        char buffer[3];
        std::size_t got = 0;
        // Only the count matters, so each read may overwrite the buffer. Once three bytes are in,
        // shutting down the sending side gives the client an end of stream instead of an answer.
        for (ssize_t n; got < sizeof buffer && (n = ::read(client, buffer, sizeof buffer)) > 0;)
            got += static_cast<std::size_t>(n);
        ::shutdown(client, SHUT_WR);
    });
    std::string error;
    ASSERT_TRUE(
        comm::RegisterDevice("LPT1", "tcp://127.0.0.1:" + std::to_string(server.Port()), &error))
        << error;
    CheckRunOptions options;
    options.timeout = std::chrono::milliseconds(3000);
    const auto start = std::chrono::steady_clock::now();
    const CheckRun run = RunChecks({{DeviceKind::kPrinter, "LPT1"}}, options);
    // A check that ignored the closed connection would wait the full second and miss this bound.
    EXPECT_LT(MillisecondsSince(start), 900) << "less than the 1 s a status answer is awaited";
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].result, CheckResult::kError) << run.reports[0].detail;
    EXPECT_FALSE(run.reports[0].passed) << "a printer that went away is no silent printer";
    // Only the start is compared; what follows the colon is left open.
    EXPECT_THAT(run.reports[0].detail, ::testing::StartsWith("the device went away: "));
}

}  // namespace
}  // namespace posbench::devices
