// Each program's windows carry its own window class, the one its menu entry names as
// StartupWMClass, so that a desktop matches the window with the entry and its icon.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/spawned_program.h"
#include "tests/support/x_session.h"

extern char** environ;

namespace {

using namespace posbench::xsession;

std::string DesktopKey(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
}

struct Program {
    const char* path;
    const char* title;
    const char* desktopFile;  // in the source tree
    const char* windowClass;  // WM_CLASS as xprop shows it
};

TEST(WindowClass, MatchesTheStartupWmClassOfTheMenuEntry) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    const Program programs[] = {
        {POSBENCH_VALMORA, "Valmora", "scale/valmora.desktop", "\"valmora\", \"Valmora\""},
        {POSBENCH_CORVANE, "Corvane", "printer/corvane.desktop", "\"corvane\", \"Corvane\""},
    };
    for (const Program& p : programs) {
        const std::string entry = std::string(POSBENCH_SOURCE_DIR) + "/" + p.desktopFile;
        const std::string startupClass = DesktopKey(entry, "StartupWMClass");
        EXPECT_EQ("\"" + startupClass + "\"",
                  std::string(p.windowClass).substr(0, startupClass.size() + 2))
            << entry;

        ::setenv("POSBENCH_DEVICES", "/nonexistent", 1);
        posbench::testing::SpawnedProgram program({p.path});
        ASSERT_TRUE(program.Started());
        const std::string window = FindWindow(p.title);
        const std::string wmClass =
            window.empty() ? "" : Shell("xprop -id " + window + " WM_CLASS");
        program.Stop();
        ASSERT_FALSE(window.empty()) << p.title << " did not map a window";
        EXPECT_EQ(wmClass, std::string("WM_CLASS(STRING) = ") + p.windowClass) << p.title;
    }
}

}  // namespace
