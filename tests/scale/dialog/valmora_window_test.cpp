// The program itself in real windows against a virtual scale in a namespace of the
// test's own: an operator (xdotool) chooses the port, opens it, dismisses the
// configuration box and presses GET WEIGHT. The boxes' colours are read from
// screenshots, during the request and after it, kept as artifacts; their texts are
// read through the clipboard.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "devices/virtual-scale/virtual_scale.h"
#include "tests/support/private_namespace.h"
#include "tests/support/screenshot_pixels.h"
#include "tests/support/spawned_program.h"
#include "tests/support/x_session.h"

extern char** environ;

namespace {

using namespace posbench::vscale;

using namespace posbench::xsession;
using posbench::testing::PrivateNamespace;
using posbench::testing::SpawnedProgram;

TEST(ValmoraWindow, WeightRequestShowsTheReplyOnBlueAndOkOnGreen) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    PrivateNamespace devices;
    ScaleSettings slow;
    slow.delayMs = 1500;  // long enough to see the window while the request blocks
    VirtualScale scale("COM7", slow, nullptr);
    std::string error;
    ASSERT_TRUE(scale.Start(&error)) << error;

    const std::string shot = FreshArtifact("valmora_weight.png");
    const std::string collectingShot = FreshArtifact("valmora_collecting.png");

    // Started directly with the test's environment, which names the private namespace.
    SpawnedProgram valmora({POSBENCH_VALMORA});
    ASSERT_TRUE(valmora.Started());
    const std::string window = FindWindow("Valmora");
    ASSERT_FALSE(window.empty()) << "no window titled Valmora";

    // Dialog units to pixels, from the window's own size: 320 x 297 units.
    const std::string geometry = Shell("xdotool getwindowgeometry " + window);
    int width = 0, height = 0;
    const std::size_t at = geometry.find("Geometry: ");
    ASSERT_TRUE(at != std::string::npos &&
                std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height) == 2)
        << geometry;
    const double perUnitX = width / 320.0;
    const double perUnitY = height / 297.0;
    auto clickAt = [&](double x, double y) {
        Click(window, std::lround(x * perUnitX), std::lround(y * perUnitY));
    };

    // No window manager: the window gets the focus from us.
    Focus(window);
    clickAt(53, 60);  // the port list's drop-down button
    Shell("sleep 0.3; xdotool key Down Return");
    clickAt(130, 86);  // Open Port
    const std::string box = FindWindow("SERIAL COMM CONFIGURATION");
    ASSERT_FALSE(box.empty()) << "no configuration box";
    Focus(box, "key Return");
    Shell("sleep 0.3");
    Focus(window);
    clickAt(222, 247);  // GET WEIGHT
    TakeScreenshot(collectingShot, window, std::chrono::milliseconds(500));
    Shell("sleep 2.5");
    TakeScreenshot(shot, window);

    // The texts, as an operator would copy them out of the boxes.
    auto copyText = [&](double x, double y) {
        clickAt(x, y);
        Shell("xdotool key ctrl+a ctrl+c; sleep 0.2");
        return Shell("timeout 5 xclip -o -selection clipboard");
    };
    const std::string reply = copyText(222, 200);
    const std::string status = copyText(222, 121);

    Focus(window, "key Escape");
    EXPECT_EQ(valmora.WaitExit(std::chrono::seconds(10)), std::optional<int>(0))
        << "Esc did not end the program";

    EXPECT_EQ(scale.Received(), "W\r");
    EXPECT_EQ(reply, " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 30h 0Dh 03h");
    EXPECT_EQ(status, "--- O K ---");

    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 180, 0};
    Screenshot image;
    auto pixel = [&](double x, double y) {
        return image.At(static_cast<int>(std::lround(x * perUnitX)),
                        static_cast<int>(std::lround(y * perUnitY)));
    };
    // While the request blocked, the reply box had been painted red.
    ASSERT_TRUE(image.Load(collectingShot)) << collectingShot;
    EXPECT_TRUE(Near(pixel(220, 205), red))
        << "reply box while collecting: " << Describe(pixel(220, 205));

    ASSERT_TRUE(image.Load(shot)) << shot;
    // Inside the reply box below its one line of text, and clear of its scroll bars.
    for (auto [x, y] : {std::pair{150.0, 190.0}, {220.0, 205.0}, {285.0, 180.0}})
        EXPECT_TRUE(Near(pixel(x, y), blue))
            << "reply box at " << x << ", " << y << ": " << Describe(pixel(x, y));
    // The status box on either side of its centred text.
    for (auto [x, y] : {std::pair{146.0, 121.0}, {298.0, 121.0}})
        EXPECT_TRUE(Near(pixel(x, y), green))
            << "status box at " << x << ", " << y << ": " << Describe(pixel(x, y));
    // Light text in both: neither background has any red, smoothed white text has.
    auto textIn = [&](double x0, double y0, double x1, double y1) {
        int count = 0;
        for (int y = std::lround(y0 * perUnitY); y < std::lround(y1 * perUnitY); ++y)
            for (int x = std::lround(x0 * perUnitX); x < std::lround(x1 * perUnitX); ++x)
                count += image.At(x, y).r > 150 ? 1 : 0;
        return count;
    };
    EXPECT_GT(textIn(142, 157, 300, 170), 100) << "no text in the reply box";
    EXPECT_GT(textIn(180, 112, 264, 130), 20) << "no text in the status box";
}

// The whole run from the keyboard alone, as an operator without a mouse: Tab to the
// port list, F4 and the arrows to choose port 7, the arrows in the baud list, Space on
// Open Port, Enter for the configuration box, Space on GET WEIGHT, the texts copied with
// the keys, and Alt+Space for the system menu's Close.
TEST(ValmoraWindow, KeyboardAloneChoosesPortSevenGetsAWeightAndExits) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    PrivateNamespace devices;
    VirtualScale scale("COM7", ScaleSettings{}, nullptr);
    std::string error;
    ASSERT_TRUE(scale.Start(&error)) << error;
    const std::string shot = FreshArtifact("valmora_keyboard.png");

    // Started directly with the test's environment, which names the private namespace.
    SpawnedProgram valmora({POSBENCH_VALMORA});
    ASSERT_TRUE(valmora.Started());
    const std::string window = FindWindow("Valmora");
    ASSERT_FALSE(window.empty()) << "no window titled Valmora";
    const WindowSize size = Geometry(window);
    const double perUnitX = size.width / 320.0, perUnitY = size.height / 297.0;

    // The focus starts on EXIT; Tab passes the reply box, the disabled GET WEIGHT and
    // the status box to the port list.
    Focus(window, "key Tab Tab Tab");
    Shell("sleep 0.3; xdotool key F4; sleep 0.5; xdotool key Down Return; sleep 0.3");
    Shell("xdotool key Tab Up Down Tab Tab Tab Tab; sleep 0.3; xdotool key space");
    const std::string box = FindWindow("SERIAL COMM CONFIGURATION");
    ASSERT_FALSE(box.empty()) << "Open Port showed no configuration box";
    Focus(box, "key Return");
    Shell("sleep 0.5");
    // Back from Open Port past the status box to GET WEIGHT, now enabled.
    Focus(window, "key shift+Tab shift+Tab");
    Shell("sleep 0.3; xdotool key space; sleep 1.5");
    Shell("xdotool key shift+Tab; sleep 0.3; xdotool key ctrl+a ctrl+c; sleep 0.3");
    const std::string reply = Shell("timeout 5 xclip -o -selection clipboard");
    Shell("xdotool key Tab Tab; sleep 0.5");
    TakeScreenshot(shot, window);  // the status box has the focus
    Shell("xdotool key ctrl+a ctrl+c; sleep 0.3");
    const std::string status = Shell("timeout 5 xclip -o -selection clipboard");
    Shell("xdotool key alt+space; sleep 0.5; xdotool key Down Return");
    EXPECT_EQ(valmora.WaitExit(std::chrono::seconds(10)), std::optional<int>(0))
        << "the system menu's Close did not end it";

    EXPECT_EQ(scale.Received(), "W\r");
    EXPECT_EQ(reply, " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 30h 0Dh 03h");
    EXPECT_EQ(status, "--- O K ---");

    Screenshot image;
    ASSERT_TRUE(image.Load(shot)) << shot;
    auto px = [&](double x, double y) {
        return std::pair<int, int>{static_cast<int>(std::lround(x * perUnitX)),
                                   static_cast<int>(std::lround(y * perUnitY))};
    };
    // The focused status box keeps its text centred: its left quarter is all green.
    const Rgb green{0, 180, 0}, blue{0, 0, 255};
    int offGreen = 0;
    const auto [left, top] = px(143, 112);
    const auto [quarter, bottom] = px(140 + 164 / 4, 130);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < quarter; ++x) offGreen += Near(image.At(x, y), green) ? 0 : 1;
    EXPECT_EQ(offGreen, 0) << "text in the left quarter of the focused status box";
    // The reply box shows its scroll bar, though one line of text fits.
    const auto [stripX, stripY] = px(304, 200);
    const Rgb strip = image.At(stripX - 8, stripY);
    EXPECT_FALSE(Near(strip, blue)) << "no scroll bar in the reply box: " << Describe(strip);
}

}  // namespace
