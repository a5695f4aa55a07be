// The sample drawer program, installed the way the demo installs it and started the way
// the printer tool starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>

#include "platform/launch/launch.h"
#include "tests/platform/launch/launch_test_support.h"
#include "tests/support/spawned_program.h"

extern char** environ;

namespace posbench::launch {
namespace {

using posbench::testing::ReadText;
using posbench::testing::WaitFor;
using testing::Lines;
using testing::PrivateDriveC;

// The exit code stays -1 unless the run yields a status, and that matches none of the codes 0, 1
// and 2 the tests expect.
struct Outcome {
    int exitCode = -1;
    std::string errors;
};

// Runs a program to its end in `directory`, collecting its standard error.
Outcome RunToEnd(std::vector<std::string> arguments, const std::string& directory) {
    // The file sits in the program's own working directory and is removed after reading, so
    // repeated runs in one directory each start without old error text.
    const std::string errorFile = directory + "/stderr.txt";
    Outcome outcome;
    {
        // The inner block ends the program object's life before the error file is read and
        // removed.
        posbench::testing::SpawnedProgram program(std::move(arguments), {directory, "", errorFile});
        // No status after 60 seconds becomes -1, so a hanging program fails the caller's
        // comparison instead of throwing from an empty optional.
        outcome.exitCode = program.WaitExit(std::chrono::seconds(60)).value_or(-1);
    }
    outcome.errors = ReadText(errorFile);
    std::filesystem::remove(errorFile);
    return outcome;
}

// "YYYY-MM-DD hh:mm:ss drawer N opened".
bool IsOpenedLine(const std::string& line, int drawer) {
    const std::string stamp = "dddd-dd-dd dd:dd:dd";
    const std::string tail = " drawer " + std::to_string(drawer) + " opened";
    // Equal length is checked first because the loop indexes the line by the stamp's positions.
    // For drawer 1 the line must have 19 + 16 = 35 characters.
    if (line.size() != stamp.size() + tail.size()) return false;
    for (size_t i = 0; i < stamp.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
        // A 'd' in the pattern stands for one digit, and the other characters must match exactly.
        // Only the shape is checked, so a month of 99 would pass.
        if (stamp[i] == 'd' ? !digit : line[i] != stamp[i]) return false;
    }
    return line.compare(stamp.size(), tail.size(), tail) == 0;
}

// The drive member is built before SetUp runs, so the install script already works against the
// private drive C and each test gets a fresh installation.
class DrawerProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A value inherited from the calling shell would send lines to a second file. TearDown
        // clears it again for the tests that set it.
        unsetenv("POSBENCH_DRAWER_LOG");
        const Outcome installed =
            RunToEnd({"/bin/bash", POSBENCH_INSTALL_DRAWER, POSBENCH_BUILD_DIR}, drive.base());
        ASSERT_EQ(installed.exitCode, 0) << installed.errors;
        ASSERT_TRUE(std::filesystem::exists(drive.pos() + "/drovak.exe"));
    }
    void TearDown() override { unsetenv("POSBENCH_DRAWER_LOG"); }

    // Opens a drawer as the printer tool does and waits for `log` to hold `lines` lines.
    std::vector<std::string> OpenDrawer(const char* drawer, const std::string& log, size_t lines) {
        // ShellExecuteA reports success as a value above 32; lower values are error codes.
        EXPECT_GT(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "c:\\pos\\drovak.exe",
                                                           drawer, "c:\\pos", SW_HIDE)),
                  32);
        // The start does not wait for the program, so the log is polled. Accepting more lines than
        // asked for lets the caller's exact count expose a surplus line.
        EXPECT_TRUE(WaitFor([&] { return Lines(ReadText(log)).size() >= lines; })) << log;
        return Lines(ReadText(log));
    }

    std::string DrawerLog() const { return drive.pos() + "/drawer.log"; }

    PrivateDriveC drive;
};

TEST_F(DrawerProgramTest, RecordsEachOpenedDrawerInItsWorkingDirectory) {
    // Waiting for the first line before starting the second program fixes the order of the two
    // lines checked below.
    OpenDrawer("1", DrawerLog(), 1);
    const auto lines = OpenDrawer("2", DrawerLog(), 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsOpenedLine(lines[0], 1)) << lines[0];
    EXPECT_TRUE(IsOpenedLine(lines[1], 2)) << lines[1];
}

TEST_F(DrawerProgramTest, AlsoRecordsInTheFileTheVariableNames) {
    const std::string extra = drive.base() + "/bench.log";
    // Set before the start, because the started program takes its environment from this process.
    setenv("POSBENCH_DRAWER_LOG", extra.c_str(), 1);
    const auto lines = OpenDrawer("2", extra, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsOpenedLine(lines[0], 2));
    // OpenDrawer waited for the extra file only, so the program's own log may still lack its line
    // here and needs a wait of its own.
    EXPECT_TRUE(WaitFor([&] { return Lines(ReadText(DrawerLog())).size() == 1; }));
}

TEST_F(DrawerProgramTest, SameFileNamedTwiceGetsTheLineOnce) {
    setenv("POSBENCH_DRAWER_LOG", DrawerLog().c_str(), 1);
    // Run to its end rather than launched, so the count below is final and a second line cannot
    // arrive after it.
    const Outcome outcome = RunToEnd({drive.pos() + "/drovak.exe", "1"}, drive.pos());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(Lines(ReadText(DrawerLog())).size(), 1u);
}

TEST_F(DrawerProgramTest, RefusesAnythingButOneDrawerNumber) {
    const std::string program = drive.pos() + "/drovak.exe";
    // In order: no argument, numbers out of range, an empty one, two digits, a trailing blank and
    // two arguments. Exit code 2 marks wrong usage, apart from the 1 of a log that cannot be
    // written.
    const std::vector<std::vector<std::string>> refused = {
        {program},       {program, "3"},  {program, "0"},      {program, ""},
        {program, "12"}, {program, "1 "}, {program, "1", "2"},
    };
    for (const auto& arguments : refused) {
        const Outcome outcome = RunToEnd(arguments, drive.pos());
        EXPECT_EQ(outcome.exitCode, 2) << arguments.size();
        EXPECT_FALSE(outcome.errors.empty());
    }
    // A refused call must not even create the log, and no valid call was made on this drive
    // before.
    EXPECT_FALSE(std::filesystem::exists(DrawerLog()));
}

TEST_F(DrawerProgramTest, UnwritableLogIsAFailureOfTheProgram) {
    // The parent directories do not exist, so opening this file for writing fails whatever rights
    // the test runs with.
    setenv("POSBENCH_DRAWER_LOG", (drive.base() + "/missing/dir/bench.log").c_str(), 1);
    const Outcome outcome = RunToEnd({drive.pos() + "/drovak.exe", "1"}, drive.pos());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("bench.log"), std::string::npos) << outcome.errors;
    EXPECT_EQ(Lines(ReadText(DrawerLog())).size(), 1u);  // the own log is still written
}

TEST(DrawerProgram, MissingProgramIsNoErrorForTheCaller) {
    // This drive has the pos directory but no installed program, so the file is what is missing,
    // not the working directory.
    PrivateDriveC empty;
    const HINSTANCE result =
        ShellExecuteA(nullptr, "open", "c:\\pos\\drovak.exe", "1", "c:\\pos", SW_HIDE);
    EXPECT_LE(reinterpret_cast<intptr_t>(result), 32);
    EXPECT_EQ(reinterpret_cast<intptr_t>(result), SE_ERR_FNF);
}

}  // namespace
}  // namespace posbench::launch
