// Corvane in its real window against a virtual printer that goes offline in the middle
// of the sample receipt or disappears while the port is open, and with a drawer program
// that is missing, not executable or never ends. Each time the program must go on (no
// crash, no hang beyond the write time-out), show the boxes its dialog shows for that
// case, and print again once a good printer is there and the port is chosen again.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/operator_window.h"
#include "tests/support/private_namespace.h"
#include "tests/support/read_text.h"
#include "tests/support/spawned_program.h"
#include "tests/support/x_session.h"

namespace {

using posbench::testing::ReadText;
namespace fs = std::filesystem;
using posbench::faults::AnswerBox;
using posbench::faults::OperatorWindow;
using posbench::faults::VisibleTitles;
using posbench::testing::LoggedIn;
using posbench::testing::SpawnedProgram;
using posbench::xsession::IsShown;
using posbench::xsession::WaitFor;
using Clock = std::chrono::steady_clock;

// The offset of the last command in the printer's log ("000012  1B 21 31  ESC ! 49 ..."),
// -1 for none.
long LastCommandOffset(const std::string& log) {
    long last = -1;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 8 && line.find_first_not_of("0123456789") == 6 && line[6] == ' ')
            last = std::stol(line.substr(0, 6));
    return last;
}

// Centres of the controls of template 102, in dialog units.
struct Spot {
    double x, y;
};
constexpr Spot kCom3{45, 125}, kClosePort{46, 250}, kBarberPole{137, 40}, kPrintSample{137, 70},
    kLineFeed{137, 131}, kDrawer1{369, 41}, kUpdateStatus{369, 135}, kDrawerStatus{369, 107},
    kExit{393, 284};

class CorvaneFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        m_driveC = m_names.root + "/drive_c";
        fs::create_directories(m_driveC + "/pos");
        setenv("POSBENCH_DRIVE_C", m_driveC.c_str(), 1);
    }
    void TearDown() override {
        if (m_window) {
            Click(kExit);
            EXPECT_EQ(m_corvane->WaitExit(std::chrono::seconds(10)), std::optional<int>(0))
                << "Exit did not end Corvane";
        }
        unsetenv("POSBENCH_DRIVE_C");
    }

    // A virtual printer as COM3, replacing the one there was; its log in m_printerLog.
    void StartPrinter(std::vector<std::string> options = {}) {
        StopPrinter();
        m_printerLog = m_names.root + "/printer-" + std::to_string(++m_printers) + ".log";
        std::vector<std::string> args = {VIRTUAL_PRINTER_PROGRAM, "COM3", "--out", m_names.out};
        args.insert(args.end(), options.begin(), options.end());
        m_printer = std::make_unique<SpawnedProgram>(args, LoggedIn(m_names.root, m_printerLog));
        ASSERT_TRUE(WaitFor([&] { return PrinterSaid("COM3 -> "); })) << ReadText(m_printerLog);
    }
    // The printer leaves: its name goes from the namespace and its terminal closes.
    void StopPrinter() {
        if (m_printer) {
            EXPECT_EQ(m_printer->Stop(SIGTERM), 0);
        }
        m_printer.reset();
    }
    bool PrinterSaid(const std::string& what) {
        return ReadText(m_printerLog).find(what) != std::string::npos;
    }

    void StartCorvane() {
        m_corvane =
            std::make_unique<SpawnedProgram>(std::vector<std::string>{CORVANE_PROGRAM},
                                             LoggedIn(m_names.root, m_names.root + "/corvane.log"));
        ASSERT_TRUE(m_corvane->Started());
        m_window = std::make_unique<OperatorWindow>("Corvane", 425);
        ASSERT_TRUE(m_window->Found()) << ReadText(m_names.root + "/corvane.log");
    }
    void Click(Spot spot) { m_window->Click(spot.x, spot.y); }

    // Waits until the window has handled what came before: the drawer status box answers
    // a copy only once the program is back in its loop.
    std::string Settle() { return m_window->CopyText(kDrawerStatus.x, kDrawerStatus.y); }
    void ExpectNoBox() {
        Settle();
        EXPECT_EQ(VisibleTitles(), std::vector<std::string>{"Corvane"});
    }

    bool OpenCom3() {
        Click(kCom3);
        return AnswerBox("SERIAL COMM DATA");
    }
    // Print Sample, and the printer cuts receipt n.
    bool PrintsReceipt(int n) {
        Click(kPrintSample);
        return WaitFor([&] { return PrinterSaid("receipt " + std::to_string(n) + " (cut)"); });
    }

    // After Close Port, with a good printer there, COM3 opens again and prints.
    void ExpectUsableAgain(int receipt) {
        StartPrinter();
        Click(kClosePort);  // lists the ports again: COM3 is there
        ASSERT_TRUE(OpenCom3()) << "COM3 did not open again";
        EXPECT_TRUE(PrintsReceipt(receipt)) << ReadText(m_printerLog);
        ExpectNoBox();
    }

    posbench::testing::PrivateNamespace m_names;
    std::string m_driveC;
    std::string m_printerLog;
    int m_printers = 0;
    std::unique_ptr<SpawnedProgram> m_printer;
    std::unique_ptr<SpawnedProgram> m_corvane;
    std::unique_ptr<OperatorWindow> m_window;
};

// Presses the button until its failure box comes, as an operator would when nothing
// seems to print; how many presses it took, 0 if it never came.
int PressUntilBox(const std::function<void()>& press, const std::function<void()>& settle,
                  const std::string& caption, int presses) {
    for (int i = 1; i <= presses; ++i) {
        press();
        settle();
        if (WaitFor([&] { return IsShown(caption); }, 1)) return i;
    }
    return 0;
}

// Seconds from the press until the box with that caption shows, -1 if it never does.
double SecondsUntilBox(const std::function<void()>& press, const std::string& caption) {
    const auto start = Clock::now();
    press();
    if (!WaitFor([&] { return IsShown(caption); }, 30)) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST_F(CorvaneFaults, PrinterGoesOfflineInTheMiddleOfTheSampleReceipt) {
    StartPrinter({"--offline-after", "300"});
    StartCorvane();
    ASSERT_TRUE(OpenCom3());

    // The receipt's bytes that the printer did not take wait in the line's buffer: the
    // sample reports nothing, whatever its outcome.
    Click(kPrintSample);
    EXPECT_TRUE(WaitFor([&] { return PrinterSaid("COM3 offline"); })) << ReadText(m_printerLog);
    ExpectNoBox();
    const long lastCommand = LastCommandOffset(ReadText(m_printerLog));
    EXPECT_GT(lastCommand, 0) << ReadText(m_printerLog);
    EXPECT_LT(lastCommand, 300) << "it read past its 300 bytes";
    RecordProperty("last_command_offset", static_cast<int>(lastCommand));

    // Once the buffer is full, a write waits out its time-out (seconds) and fails.
    const int presses =
        PressUntilBox([&] { Click(kBarberPole); }, [&] { Settle(); }, "SEND ERROR", 60);
    ASSERT_GT(presses, 0) << "the barber pole never failed";
    RecordProperty("barber_poles_until_send_error", presses);
    EXPECT_TRUE(AnswerBox("SEND ERROR"));
    // Two bytes into the full buffer: the write waits out its time-out of 3 s, no longer.
    const double seconds = SecondsUntilBox([&] { Click(kLineFeed); }, "ERROR SENDING");
    EXPECT_GT(seconds, 2.5);
    EXPECT_LT(seconds, 10);
    EXPECT_TRUE(AnswerBox("ERROR SENDING"));

    Click(kClosePort);
    ExpectNoBox();
    ExpectUsableAgain(1);
}

TEST_F(CorvaneFaults, PrinterDisappearsWhileThePortIsOpen) {
    StartPrinter();
    StartCorvane();
    ASSERT_TRUE(OpenCom3());
    ASSERT_TRUE(PrintsReceipt(1));

    StopPrinter();
    Click(kBarberPole);
    EXPECT_TRUE(AnswerBox("SEND ERROR"));
    Click(kLineFeed);
    EXPECT_TRUE(AnswerBox("ERROR SENDING"));
    Click(kClosePort);
    ExpectNoBox();

    // Listed when the ports are refreshed, gone when its button is pressed.
    StartPrinter();
    Click(kClosePort);
    StopPrinter();
    Click(kCom3);
    EXPECT_TRUE(AnswerBox("Open Port Last Error Message "));
    EXPECT_TRUE(AnswerBox("Communications Error KVD103"));
    ExpectNoBox();
    ExpectUsableAgain(1);
}

struct DrawerCase {
    const char* name;
    const char* program;  // the text of c:\pos\drovak.exe, or null for none
    fs::perms mode;
    bool runs;  // whether it starts at all
};

void PrintTo(const DrawerCase& c, std::ostream* out) {
    *out << c.name;
}

class CorvaneDrawer : public CorvaneFaults, public ::testing::WithParamInterface<DrawerCase> {};

TEST_P(CorvaneDrawer, DrawerProgramThatCannotRunOrNeverEndsChangesNothing) {
    const fs::path drawer = fs::path(m_driveC) / "pos" / "drovak.exe";
    if (GetParam().program != nullptr) {
        std::ofstream(drawer) << GetParam().program;
        fs::permissions(drawer, GetParam().mode);
    }
    StartPrinter();
    StartCorvane();
    ASSERT_TRUE(OpenCom3());

    const auto start = Clock::now();
    Click(kDrawer1);
    Click(kUpdateStatus);
    EXPECT_EQ(Settle(), "Cash Drawer Closed");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << "the dialog waited for it";
    ExpectNoBox();
    EXPECT_TRUE(PrintsReceipt(1)) << "the port no longer prints";

    const fs::path pidFile = fs::path(m_driveC) / "pos" / "hung.pid";
    EXPECT_EQ(WaitFor([&] { return fs::exists(pidFile); }, GetParam().runs ? 20 : 1),
              GetParam().runs);
    Click(kExit);
    EXPECT_EQ(m_corvane->WaitExit(std::chrono::seconds(10)), std::optional<int>(0))
        << "Exit did not end Corvane";
    m_window.reset();
    if (fs::exists(pidFile)) ::kill(std::atoi(ReadText(pidFile.string()).c_str()), SIGKILL);
}

const char* const kHangs = "#!/bin/sh\necho $$ > hung.pid\nexec sleep 600\n";

constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write;

INSTANTIATE_TEST_SUITE_P(Programs, CorvaneDrawer,
                         ::testing::Values(DrawerCase{"Missing", nullptr, fs::perms::none, false},
                                           DrawerCase{"NotExecutable", kHangs, kReadWrite, false},
                                           DrawerCase{"NeverEnds", kHangs, fs::perms::owner_all,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
