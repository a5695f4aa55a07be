// Each tool, in its real window with its port open, ended by SIGTERM, SIGINT or SIGHUP:
// it ends as its Exit does, closing the port, so that no UUCP lock of its own is left
// for the next opener to find.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/private_namespace.h"
#include "tests/support/spawned_program.h"
#include "tests/support/x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace posbench::xsession;
using posbench::testing::LoggedIn;
using posbench::testing::ReadText;
using posbench::testing::SpawnedProgram;

// The lock files in dir, with what each holds (the owner's pid).
std::vector<std::string> LockFiles(const std::string& dir) {
    std::vector<std::string> locks;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("LCK..", 0) == 0) locks.push_back(name + ":" + ReadText(entry.path()));
    }
    return locks;
}

struct Tool {
    const char* title;
    std::vector<std::string> device;  // the virtual device's command, NAME last but options
    // Opens the port as the operator would; `keepBoxOpen` leaves the box it shows.
    std::function<void(const std::string& window, bool keepBoxOpen)> openPort;
    const char* program;
    const char* box;  // the box that opening the port shows
};

void OpenValmoraPort(const std::string& window, bool keepBoxOpen) {
    const DialogUnits units{Geometry(window).width / (320 * 1.5)};
    FocusAndClick(window, units.X(53), units.Y(60));  // the port list's drop-down button
    Shell("sleep 0.3; xdotool key Down Return");
    FocusAndClick(window, units.X(130), units.Y(86));  // Open Port
    const std::string box = FindWindow("SERIAL COMM CONFIGURATION");
    if (!keepBoxOpen && !box.empty()) Focus(box, "key Return");
}

void OpenCorvanePort(const std::string& window, bool keepBoxOpen) {
    const DialogUnits units{Geometry(window).width / (425 * 1.5)};
    FocusAndClick(window, units.X(15 + 30), units.Y(113 + 12.5));  // COM3
    const std::string box = FindWindow("SERIAL COMM DATA");
    if (!keepBoxOpen && !box.empty()) Focus(box, "key Return");
}

TEST(EndSignalWindow, EachSignalEndsTheToolAsExitDoesAndLeavesNoLock) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    const Tool tools[] = {
        {"Valmora",
         {VIRTUAL_SCALE_PROGRAM, "COM7"},
         OpenValmoraPort,
         POSBENCH_VALMORA,
         "SERIAL COMM CONFIGURATION"},
        {"Corvane",
         {VIRTUAL_PRINTER_PROGRAM, "COM3"},
         OpenCorvanePort,
         POSBENCH_CORVANE,
         "SERIAL COMM DATA"},
    };
    struct Case {
        int signal;
        bool boxOpen;  // the box opening the port showed is still up
    };
    const Case cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGTERM, true}};
    for (const Tool& tool : tools) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tool.title) + " " + strsignal(c.signal) +
                         (c.boxOpen ? " with its box open" : ""));
            posbench::testing::PrivateNamespace names;
            std::vector<std::string> device = tool.device;
            if (std::string(tool.title) == "Corvane")
                device.insert(device.end(), {"--out", names.out});
            SpawnedProgram virtualDevice(device, LoggedIn(names.out, names.root + "/device.log"));
            ASSERT_TRUE(WaitFor([&] { return fs::is_symlink(fs::path(names.dir) / device[1]); }))
                << ReadText(names.root + "/device.log");
            const std::string log = names.root + "/tool.log";
            SpawnedProgram program({tool.program}, LoggedIn(names.root, log));
            const std::string window = FindWindow(tool.title);
            ASSERT_FALSE(window.empty()) << "no window: " << ReadText(log);
            tool.openPort(window, c.boxOpen);
            ASSERT_TRUE(WaitFor([&] { return !LockFiles(names.lockDir).empty(); }, 10))
                << "the port was not opened: " << ReadText(log);
            if (c.boxOpen) {
                ASSERT_TRUE(IsShown(tool.box));
            }

            EXPECT_EQ(program.Stop(c.signal), 0) << ReadText(log);
            EXPECT_EQ(LockFiles(names.lockDir), std::vector<std::string>{});
            EXPECT_FALSE(IsShown(tool.title));
        }
    }
}

}  // namespace
