// Corvane in real windows against the virtual printer: an operator (xdotool) opens
// COM3 with its button, dismisses the line-settings report, presses Print Sample and
// Exit. The printer's command log and receipt text must be those of the reviewed
// sample receipt, the time line aside. The screenshot and the receipt image are kept
// under artifacts/.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/virtual-printer/printer_session.h"
#include "tests/printer/private_namespace.h"
#include "tests/printer/recording_device.h"
#include "tests/tools/x_session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using posbench::printer::testing::Bytes;
using namespace posbench::xsession;

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A program of the test, its output in a file, in a working directory of its own.
class Program {
  public:
    Program(std::vector<std::string> args, const std::string& dir, const std::string& output) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        started = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        if (m_pid > 0) Stop(SIGKILL);
    }
    // Waits up to the given time for the program to end by itself; its exit status.
    std::optional<int> WaitExit(int seconds) {
        std::optional<int> code;
        WaitFor(
            [&] {
                int status = 0;
                if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
                m_pid = -1;
                code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            },
            seconds);
        return code;
    }
    int Stop(int signal = SIGTERM) {
        kill(m_pid, signal);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool started = false;

  private:
    pid_t m_pid = -1;
};

// Clicks the middle of a control given in dialog units (x, y, width, height of template
// 102), scaled by the window's own size: 425 units across.
void ClickControl(const std::string& window, int x, int y, int cx, int cy) {
    const DialogUnits units{Geometry(window).width / (425 * 1.5)};
    FocusAndClick(window, units.X(x + cx / 2.0), units.Y(y + cy / 2.0));
}

// The lines of the command log: "000012  1B 21 31  ESC ! 49 ...".
std::vector<std::string> CommandLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 8 && line.find_first_not_of("0123456789") == 6 && line[6] == ' ')
            lines.push_back(line);
    return lines;
}

// "09:05 Mon, March 07, 2011 Order 1234": the printed time line without its line end.
bool IsTimeLine(const std::string& line) {
    int hour = -1, minute = -1, day = 0, year = 0;
    char weekday[8] = {}, month[16] = {};
    char tail[16] = {};
    if (std::sscanf(line.c_str(), "%2d:%2d %3[A-Za-z], %15[A-Za-z] %2d, %4d Order %15s", &hour,
                    &minute, weekday, month, &day, &year, tail) != 7)
        return false;
    return line.size() > 20 && hour < 24 && minute < 60 && day >= 1 && std::string(tail) == "1234";
}

TEST(CorvaneWindow, PrintSampleOnTheVirtualPrinterGivesTheReviewedReceipt) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    posbench::printer::testing::PrivateNamespace names;  // $POSBENCH_DEVICES for both programs
    const std::string driveC = names.root + "/drive_c";
    fs::create_directories(driveC);
    setenv("POSBENCH_DRIVE_C", driveC.c_str(), 1);

    const fs::path receipts = ArtifactsDir() / "corvane_receipt";
    const std::string windowShot = FreshArtifact("corvane_window.png");
    fs::remove_all(receipts);
    fs::create_directories(receipts);

    const std::string printerLog = names.root + "/virtual-printer.log";
    Program printer({VIRTUAL_PRINTER_PROGRAM, "COM3", "--out", receipts.string()}, names.root,
                    printerLog);
    ASSERT_TRUE(printer.started);
    ASSERT_TRUE(WaitFor([&] { return ReadText(printerLog).find("COM3 -> ") != std::string::npos; }))
        << ReadText(printerLog);

    const std::string corvaneLog = names.root + "/corvane.log";
    Program corvane({CORVANE_PROGRAM}, names.root, corvaneLog);
    ASSERT_TRUE(corvane.started);

    const std::string main = FindWindow("Corvane");
    ASSERT_FALSE(main.empty()) << "no Corvane window: " << ReadText(corvaneLog);
    Focus(main);
    ClickControl(main, 15, 113, 60, 25);  // COM3
    const std::string report = FindWindow("SERIAL COMM DATA");
    ASSERT_FALSE(report.empty()) << "no line-settings report: " << ReadText(corvaneLog);
    Focus(report, "key Return");
    ASSERT_TRUE(WaitFor([&] { return !IsShown("SERIAL COMM DATA"); })) << "the report stayed open";

    ClickControl(main, 107, 58, 60, 25);  // Print Sample
    const fs::path receiptPng = receipts / "receipt-1.png";
    const bool printed =
        WaitFor([&] { return ReadText(printerLog).find("receipt 1 (cut)") != std::string::npos; });
    TakeScreenshot(windowShot, main, std::chrono::milliseconds(300));
    ClickControl(main, 368, 272, 50, 24);  // Exit
    const std::optional<int> corvaneExit = corvane.WaitExit(20);
    const int printerExit = printer.Stop();

    std::error_code ignored;
    fs::copy_file(printerLog, receipts / "virtual-printer.log", ignored);
    ASSERT_TRUE(printed) << ReadText(printerLog);
    EXPECT_EQ(corvaneExit, std::optional<int>(0)) << "Exit did not end Corvane";
    EXPECT_EQ(printerExit, 0);
    EXPECT_TRUE(fs::exists(windowShot));
    EXPECT_GT(fs::file_size(receiptPng), 100u);

    // The reviewed receipt, with the time line the program printed, as the virtual
    // printer decodes it; the port's reset comes first.
    const std::string receipt = ReadText((receipts / "receipt-1.txt").string());
    std::string timeLine;
    std::istringstream receiptLines(receipt);
    for (std::string line; std::getline(receiptLines, line);)
        if (line.find(" Order 1234") != std::string::npos) timeLine = line;
    ASSERT_TRUE(IsTimeLine(timeLine)) << "time line \"" << timeLine << "\"";

    Bytes golden = posbench::printer::testing::ReadGolden("sample_receipt.bin");
    const std::string goldenTime = "09:05 Mon, March 07, 2011 Order 1234";
    const auto at = std::search(golden.begin(), golden.end(), goldenTime.begin(), goldenTime.end());
    ASSERT_NE(at, golden.end()) << "tests/golden/sample_receipt.bin is missing or changed";
    golden.erase(at, at + static_cast<long>(goldenTime.size()));
    golden.insert(at, timeLine.begin(), timeLine.end());
    golden.insert(golden.begin(), {0x1B, 0x40});

    std::ostringstream expectedLog;
    posbench::vprinter::PrinterSession expected("", &expectedLog);
    expected.Feed(golden.data(), golden.size());
    expected.Finish();
    ASSERT_EQ(expected.Receipts().size(), 1u);
    EXPECT_EQ(receipt, expected.Receipts()[0]);
    const std::vector<std::string> expectedCommands = CommandLines(expectedLog.str());
    ASSERT_GT(expectedCommands.size(), 10u) << expectedLog.str();
    EXPECT_EQ(CommandLines(ReadText(printerLog)), expectedCommands);

    unsetenv("POSBENCH_DRIVE_C");
}

}  // namespace
