// The Windows programs in real windows under Wine and Xvfb, driven by an outside
// operator (xdotool) as on Linux, against the virtual devices of this build: sizes in
// dialog units, colours from screenshots, texts through the clipboard, the About entry
// of the system menu, the receipt on the wire and the drawer program on drive C. Each
// device's terminal reaches Wine through the relay (scripts/wine-pty-relay.py), mapped to
// a COM name in the prefix's registry. Needs $POSBENCH_WINDOWS_DIST (the Windows build's
// dist folder) and $WINEPREFIX, which scripts/test-windows.sh sets up; every Wine
// command runs through scripts/wine-safe.sh.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "devices/virtual-scale/virtual_scale.h"
#include "tests/printer/dialog/sample_receipt_check.h"
#include "tests/support/private_namespace.h"
#include "tests/support/screenshot_pixels.h"
#include "tests/support/spawned_program.h"
#include "tests/support/x_session.h"
#include "tests/wine/mapped_port.h"

namespace {

using namespace posbench::vscale;

namespace fs = std::filesystem;
using namespace posbench::xsession;
using posbench::testing::LoggedIn;
using posbench::testing::ReadText;
using posbench::testing::SpawnedProgram;
using posbench::wine::Env;
using posbench::wine::MappedPort;
using posbench::wine::Wine;

// Dialog units to pixels with the base units the window was made with: a template of
// cx by cy units gives a client area of MulDiv(cx, x, 4) by MulDiv(cy, y, 8) pixels.
struct BaseUnits {
    int x = 0, y = 0;
    long X(double units) const { return std::lround(units * x / 4); }
    long Y(double units) const { return std::lround(units * y / 8); }
};

// The base units that give exactly this window size for a template of cx by cy, or
// zeros when none does.
BaseUnits UnitsOf(const WindowSize& size, int cx, int cy) {
    const BaseUnits units{static_cast<int>(std::lround(4.0 * size.width / cx)),
                          static_cast<int>(std::lround(8.0 * size.height / cy))};
    if (units.X(cx) != size.width || units.Y(cy) != size.height) return {};
    return units;
}

// The sizes of the pictures the window gives the desktop as its icons (_NET_WM_ICON:
// width, height, then the pixels, for each picture).
std::vector<std::string> IconSizes(const std::string& window) {
    std::string values = Shell("xprop -id " + window + " -notype 32c _NET_WM_ICON");
    values = values.substr(values.find('=') + 1);
    std::vector<long> numbers;
    for (std::size_t at = 0; at < values.size();) {
        char* end = nullptr;
        const long n = std::strtol(values.c_str() + at, &end, 10);
        if (end == values.c_str() + at) break;
        numbers.push_back(n);
        at = static_cast<std::size_t>(end - values.c_str());
        while (at < values.size() && (values[at] == ',' || values[at] == ' ')) ++at;
    }
    std::vector<std::string> sizes;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2 + numbers[i] * numbers[i + 1])
        sizes.push_back(std::to_string(numbers[i]) + "x" + std::to_string(numbers[i + 1]));
    return sizes;
}

// The dialog's own face and the face of its buttons, both painted by the system: one
// colour, the system's (a dialog painted with a colour of its own would stand out).
void ExpectOneFaceColour(const Screenshot& image, const BaseUnits& units,
                         std::initializer_list<std::pair<double, double>> dialogFace,
                         std::initializer_list<std::pair<double, double>> buttonFace) {
    auto pixel = [&](std::pair<double, double> at) {
        return image.At(static_cast<int>(units.X(at.first)), static_cast<int>(units.Y(at.second)));
    };
    const Rgb face = pixel(*dialogFace.begin());
    for (auto at : dialogFace)
        EXPECT_EQ(Describe(pixel(at)), Describe(face))
            << "dialog at " << at.first << ", " << at.second;
    for (auto at : buttonFace)
        EXPECT_EQ(Describe(pixel(at)), Describe(face))
            << "button face at " << at.first << ", " << at.second << " against the dialog's";
}

class WineWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        dist = Env("POSBENCH_WINDOWS_DIST");
        if (dist.empty() || Env("WINEPREFIX").empty() || Env("DISPLAY").empty())
            GTEST_SKIP() << "needs $POSBENCH_WINDOWS_DIST, $WINEPREFIX and a display";
    }
    void TearDown() override {
        if (!dist.empty()) Wine("wineserver -k");
    }

    // The program from the dist folder, in that folder (where its sounds are).
    std::unique_ptr<SpawnedProgram> Start(const std::string& exe, const std::string& log) {
        return std::make_unique<SpawnedProgram>(
            std::vector<std::string>{"/bin/bash", WINE_SAFE_SCRIPT, "wine", dist + "/" + exe},
            LoggedIn(dist, log));
    }

    std::string dist;
};

TEST_F(WineWindows, ValmoraGetsAWeightFromTheVirtualScale) {
    posbench::testing::PrivateNamespace names;
    ScaleSettings slow;
    slow.delayMs = 1500;  // long enough to see the window while the request blocks
    VirtualScale scale("COM7", slow, nullptr);
    std::string error;
    ASSERT_TRUE(scale.Start(&error)) << error;
    MappedPort com7(7, scale.SlavePath(), names.root);
    ASSERT_TRUE(com7.ready) << "relay: " << com7.terminal;

    const std::string shot = FreshArtifact("wine_valmora_weight.png");
    const std::string collectingShot = FreshArtifact("wine_valmora_collecting.png");
    const std::string log = names.root + "/valmora.log";
    auto valmora = Start("valmora.exe", log);
    const std::string window = FindWindow("Valmora");
    ASSERT_FALSE(window.empty()) << "no window titled Valmora: " << ReadText(log);
    const BaseUnits units = UnitsOf(Geometry(window), 320, 297);
    ASSERT_GT(units.x, 0) << "the window is not 320 x 297 dialog units: " << Geometry(window).width
                          << " x " << Geometry(window).height;
    auto clickAt = [&](double x, double y) { FocusAndClick(window, units.X(x), units.Y(y)); };
    // The program sets its one icon, as loaded (32 x 32), as the big and the small icon:
    // the system shows no 16 x 16 picture of its own.
    EXPECT_THAT(IconSizes(window), ::testing::Each(std::string("32x32")));
    EXPECT_FALSE(IconSizes(window).empty());

    clickAt(53, 60);  // the port list's drop-down button: Wine's own COM1, then COM7
    Shell("sleep 0.5; xdotool key Down Down Return; sleep 0.3");
    clickAt(130, 86);  // Open Port
    const std::string box = FindWindow("SERIAL COMM CONFIGURATION");
    ASSERT_FALSE(box.empty()) << "no configuration box";
    Focus(box, "key Return");
    ASSERT_TRUE(WaitFor([] { return !IsShown("SERIAL COMM CONFIGURATION"); }));
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 180, 0};
    Screenshot image;
    auto pixel = [&](double x, double y) {
        return image.At(static_cast<int>(units.X(x)), static_cast<int>(units.Y(y)));
    };
    // Screenshots until one shows what `shows` looks for (true), or `meanwhile` no
    // longer holds (false).
    auto shootUntil = [&](const std::string& path, const std::function<bool()>& shows,
                          const std::function<bool()>& meanwhile) {
        for (;;) {
            const bool stillOn = meanwhile();
            TakeScreenshot(path, window);
            if (image.Load(path) && shows()) return true;
            if (!stillOn) return false;
        }
    };
    clickAt(222, 247);  // GET WEIGHT
    // While the request blocks: from the scale's having it until its reply.
    ASSERT_TRUE(WaitFor([&] { return scale.Received() == "W\r"; }, 10)) << "no request came";
    const bool redWhileCollecting = shootUntil(
        collectingShot, [&] { return Near(pixel(220, 205), red); },
        [&] { return scale.SentBytes() == 0; });
    const bool replyShown = shootUntil(
        shot, [&] { return Near(pixel(220, 205), blue) && Near(pixel(146, 121), green); },
        [&, until = std::chrono::steady_clock::now() + std::chrono::seconds(10)] {
            return std::chrono::steady_clock::now() < until;
        });

    auto copyText = [&](double x, double y) {
        clickAt(x, y);
        Shell("xdotool key ctrl+Home ctrl+shift+End ctrl+c; sleep 0.3");
        return Shell("timeout 5 xclip -o -selection clipboard");
    };
    const std::string reply = copyText(222, 200);
    const std::string status = copyText(222, 121);

    // The About entry the dialog appended to the system's own system menu, its last entry.
    Focus(window, "key alt+space");
    Shell("sleep 0.5; xdotool key Up Return");
    const std::string about = FindWindow("About Valmora");
    ASSERT_FALSE(about.empty()) << "no About box from the system menu";
    const WindowSize aboutSize = Geometry(about);
    EXPECT_EQ(aboutSize.width, units.X(235));
    EXPECT_EQ(aboutSize.height, units.Y(118));
    TakeScreenshot(FreshArtifact("wine_valmora_about.png"), about, std::chrono::milliseconds(300));
    Focus(about, "key Return");
    EXPECT_TRUE(WaitFor([] { return !IsShown("About Valmora"); })) << "OK did not close it";

    Focus(window, "key Escape");
    EXPECT_EQ(valmora->WaitExit(std::chrono::seconds(20)), std::optional<int>(0))
        << "Esc did not end the program";

    EXPECT_EQ(scale.Received(), "W\r");
    EXPECT_EQ(reply, " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 30h 0Dh 03h");
    EXPECT_EQ(status, "--- O K ---");

    ASSERT_TRUE(image.Load(collectingShot)) << collectingShot;
    EXPECT_TRUE(redWhileCollecting) << "reply box while collecting: " << Describe(pixel(220, 205));
    ASSERT_TRUE(image.Load(shot)) << shot;
    EXPECT_TRUE(replyShown);
    for (auto [x, y] : {std::pair{150.0, 190.0}, {220.0, 205.0}, {285.0, 180.0}})
        EXPECT_TRUE(Near(pixel(x, y), blue))
            << "reply box at " << x << ", " << y << ": " << Describe(pixel(x, y));
    for (auto [x, y] : {std::pair{146.0, 121.0}, {298.0, 121.0}})
        EXPECT_TRUE(Near(pixel(x, y), green))
            << "status box at " << x << ", " << y << ": " << Describe(pixel(x, y));
    // Free dialog face beside the groups; inside GET WEIGHT, Open Port and EXIT, off
    // their captions.
    ExpectOneFaceColour(image, units, {{110, 200}, {60, 250}, {5, 110}},
                        {{146, 238}, {108, 82}, {266, 280}});
}

TEST_F(WineWindows, CorvanePrintsTheSampleAndStartsTheDrawerProgramOnDriveC) {
    posbench::testing::PrivateNamespace names;
    const fs::path receipts = ArtifactsDir() / "wine_corvane_receipt";
    fs::remove_all(receipts);
    fs::create_directories(receipts);
    const std::string printerLog = names.root + "/virtual-printer.log";
    SpawnedProgram printer({VIRTUAL_PRINTER_PROGRAM, "COM3", "--out", receipts.string()},
                           LoggedIn(names.root, printerLog));
    ASSERT_TRUE(printer.Started());
    ASSERT_TRUE(WaitFor([&] { return ReadText(printerLog).find("COM3 -> ") != std::string::npos; }))
        << ReadText(printerLog);
    const fs::path device = fs::read_symlink(fs::path(names.dir) / "COM3");
    MappedPort com3(3, device.string(), names.root);
    ASSERT_TRUE(com3.ready) << "relay: " << com3.terminal;

    // The drawer program where Corvane starts it: c:\pos of the prefix.
    const fs::path pos = fs::path(Env("WINEPREFIX")) / "drive_c" / "pos";
    fs::create_directories(pos);
    fs::copy_file(fs::path(dist) / "drovak.exe", pos / "drovak.exe",
                  fs::copy_options::overwrite_existing);
    fs::remove(pos / "drawer.log");

    const std::string shot = FreshArtifact("wine_corvane_window.png");
    const std::string log = names.root + "/corvane.log";
    auto corvane = Start("corvane.exe", log);
    const std::string main = FindWindow("Corvane");
    ASSERT_FALSE(main.empty()) << "no Corvane window: " << ReadText(log);
    const BaseUnits units = UnitsOf(Geometry(main), 425, 302);
    ASSERT_GT(units.x, 0) << "the window is not 425 x 302 dialog units: " << Geometry(main).width
                          << " x " << Geometry(main).height;
    auto clickControl = [&](int x, int y, int cx, int cy) {
        FocusAndClick(main, units.X(x + cx / 2.0), units.Y(y + cy / 2.0));
    };

    clickControl(15, 113, 60, 25);  // COM3
    const std::string report = FindWindow("SERIAL COMM DATA");
    ASSERT_FALSE(report.empty()) << "no line-settings report";
    Focus(report, "key Return");
    ASSERT_TRUE(WaitFor([] { return !IsShown("SERIAL COMM DATA"); })) << "the report stayed open";
    const std::time_t pressed = std::time(nullptr);
    clickControl(107, 58, 60, 25);  // Print Sample
    const bool printed =
        WaitFor([&] { return ReadText(printerLog).find("receipt 1 (cut)") != std::string::npos; });
    const std::time_t printedAt = std::time(nullptr);
    clickControl(334, 31, 70, 20);  // Drawer 1
    const bool drawer = WaitFor([&] {
        return ReadText((pos / "drawer.log").string()).find("drawer 1 opened") != std::string::npos;
    });
    TakeScreenshot(shot, main, std::chrono::milliseconds(300));
    Screenshot image;
    ASSERT_TRUE(image.Load(shot)) << shot;
    // Free face below the groups and between them; inside Print Sample and Cut.
    ExpectOneFaceColour(image, units, {{250, 290}, {88, 100}}, {{110, 61}, {182, 154}});
    clickControl(368, 272, 50, 24);  // Exit
    EXPECT_EQ(corvane->WaitExit(std::chrono::seconds(20)), std::optional<int>(0))
        << "Exit did not end Corvane";
    EXPECT_EQ(printer.Stop(), 0);

    std::error_code ignored;
    fs::copy_file(printerLog, receipts / "virtual-printer.log", ignored);
    ASSERT_TRUE(printed) << ReadText(printerLog);
    EXPECT_TRUE(drawer) << "c:\\pos\\drovak.exe did not record drawer 1";
    posbench::printer::testing::ExpectSampleReceipt(ReadText((receipts / "receipt-1.txt").string()),
                                                    ReadText(printerLog), pressed, printedAt);
}

}  // namespace
