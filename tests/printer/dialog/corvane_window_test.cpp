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
#include "tests/printer/dialog/ean13_bars.h"
#include "tests/printer/dialog/sample_receipt_check.h"
#include "tests/printer/recording_device.h"
#include "tests/support/private_namespace.h"
#include "tests/support/scoped_env.h"
#include "tests/support/spawned_program.h"
#include "tests/support/x_session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using posbench::printer::testing::ExpectSampleReceipt;
using posbench::printer::testing::ReadEan13;
using namespace posbench::xsession;
using posbench::testing::LoggedIn;
using posbench::testing::ReadText;
using posbench::testing::SpawnedProgram;

// Clicks the middle of a control given in dialog units (x, y, width, height of template
// 102), scaled by the window's own size: 425 units across.
void ClickControl(const std::string& window, int x, int y, int cx, int cy) {
    const DialogUnits units{Geometry(window).width / (425 * 1.5)};
    FocusAndClick(window, units.X(x + cx / 2.0), units.Y(y + cy / 2.0));
}

TEST(CorvaneWindow, PrintSampleOnTheVirtualPrinterGivesTheReviewedReceipt) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    posbench::testing::PrivateNamespace names;  // $POSBENCH_DEVICES for both programs
    const std::string driveC = names.root + "/drive_c";
    fs::create_directories(driveC);
    const posbench::testing::ScopedEnv driveCEnv("POSBENCH_DRIVE_C", driveC);

    const fs::path receipts = ArtifactsDir() / "corvane_receipt";
    const std::string windowShot = FreshArtifact("corvane_window.png");
    fs::remove_all(receipts);
    fs::create_directories(receipts);

    const std::string printerLog = names.root + "/virtual-printer.log";
    SpawnedProgram printer({VIRTUAL_PRINTER_PROGRAM, "COM3", "--out", receipts.string()},
                           LoggedIn(names.root, printerLog));
    ASSERT_TRUE(printer.Started());
    ASSERT_TRUE(WaitFor([&] { return ReadText(printerLog).find("COM3 -> ") != std::string::npos; }))
        << ReadText(printerLog);

    const std::string corvaneLog = names.root + "/corvane.log";
    SpawnedProgram corvane({CORVANE_PROGRAM}, LoggedIn(names.root, corvaneLog));
    ASSERT_TRUE(corvane.Started());

    const std::string main = FindWindow("Corvane");
    ASSERT_FALSE(main.empty()) << "no Corvane window: " << ReadText(corvaneLog);
    Focus(main);
    ClickControl(main, 15, 113, 60, 25);  // COM3
    const std::string report = FindWindow("SERIAL COMM DATA");
    ASSERT_FALSE(report.empty()) << "no line-settings report: " << ReadText(corvaneLog);
    Focus(report, "key Return");
    ASSERT_TRUE(WaitFor([&] { return !IsShown("SERIAL COMM DATA"); })) << "the report stayed open";

    const std::time_t pressed = std::time(nullptr);
    ClickControl(main, 107, 58, 60, 25);  // Print Sample
    const fs::path receiptPng = receipts / "receipt-1.png";
    const bool printed =
        WaitFor([&] { return ReadText(printerLog).find("receipt 1 (cut)") != std::string::npos; });
    const std::time_t printedAt = std::time(nullptr);
    TakeScreenshot(windowShot, main, std::chrono::milliseconds(300));
    ClickControl(main, 368, 272, 50, 24);  // Exit
    const std::optional<int> corvaneExit = corvane.WaitExit(std::chrono::seconds(20));
    const int printerExit = printer.Stop();

    std::error_code ignored;
    fs::copy_file(printerLog, receipts / "virtual-printer.log", ignored);
    ASSERT_TRUE(printed) << ReadText(printerLog);
    EXPECT_EQ(corvaneExit, std::optional<int>(0)) << "Exit did not end Corvane";
    EXPECT_EQ(printerExit, 0);
    EXPECT_TRUE(fs::exists(windowShot));
    EXPECT_EQ(ReadEan13(receiptPng.string()), "1234567890123") << "the receipt's barcode";

    // The reviewed receipt, with the time line the program printed, as the virtual
    // printer decodes it; the port's reset comes first.
    ExpectSampleReceipt(ReadText((receipts / "receipt-1.txt").string()), ReadText(printerLog),
                        pressed, printedAt);
}

}  // namespace
