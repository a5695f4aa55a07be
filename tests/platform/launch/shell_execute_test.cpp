/*
 * Starts real programs through ShellExecuteA on a private drive C and checks what they receive,
 * what the caller gets back and what is left behind. The probe copied there writes its process id,
 * directory, arguments, input and open descriptors to a file in its working directory; the tests
 * wait for that file and search its lines. Refused starts are checked by their error code and by
 * the absence of that file. The last test starts nothing: it installs recording launchers and
 * inspects the requests that reach them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/launch/launch.h"
#include "tests/platform/launch/launch_test_support.h"

namespace posbench::launch {
namespace {

using posbench::testing::ReadText;
using posbench::testing::WaitFor;
using testing::Lines;
using testing::PrivateDriveC;

// The handle carries a number, not a pointer to use: above 32 means started, otherwise it is one
// of the SE_ERR codes.
intptr_t Code(HINSTANCE result) {
    return reinterpret_cast<intptr_t>(result);
}

class ShellExecuteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The probe gets an .exe name inside the private drive so that it can be reached by a
        // drive C path.
        std::filesystem::copy_file(POSBENCH_ARGV_PROBE, drive.pos() + "/probe.exe");
    }

    // Starts the probe in c:\pos and returns what it wrote.
    std::vector<std::string> RunProbe(const char* parameters) {
        const HINSTANCE result =
            ShellExecuteA(nullptr, "open", "c:\\pos\\probe.exe", parameters, "c:\\pos", SW_HIDE);
        EXPECT_GT(Code(result), 32);
        const std::string out = drive.pos() + "/probe.out";
        // The probe renames its finished report into place, so once the file exists it can be read
        // without catching it half written.
        EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(out); }))
            << "the probe did not run";
        auto lines = Lines(ReadText(out));
        // Removed so that a second run in the same test waits for its own report and not the one
        // of the run before.
        std::filesystem::remove(out);
        return lines;
    }

    // Keeps the text after "arg " in the order received. An empty argument would still appear, as
    // an empty string.
    static std::vector<std::string> Arguments(const std::vector<std::string>& report) {
        std::vector<std::string> arguments;
        for (const auto& line : report) {
            if (line.rfind("arg ", 0) == 0) arguments.push_back(line.substr(4));
        }
        return arguments;
    }

    PrivateDriveC drive;
};

TEST_F(ShellExecuteTest, StartsTheProgramInItsWorkingDirectoryWithTheArguments) {
    const auto report = RunProbe("2");
    EXPECT_EQ(Arguments(report), std::vector<std::string>{"2"});
    EXPECT_NE(std::find(report.begin(), report.end(), "cwd " + drive.pos()), report.end());
    // Repeated blanks separate once, quotes group, and ";ls" arrives as plain text because no
    // shell reads the parameters.
    EXPECT_EQ(Arguments(RunProbe("a  \"b c\" ;ls")), (std::vector<std::string>{"a", "b c", ";ls"}));
    EXPECT_EQ(Arguments(RunProbe(nullptr)), std::vector<std::string>{});
}

TEST_F(ShellExecuteTest, ProgramGetsNoneOfOurDescriptorsAndNoInput) {
    // Opened without O_CLOEXEC, so the descriptor would pass into the started program unless the
    // launch itself keeps it out.
    const int held = open("/dev/null", O_RDONLY);  // as an open serial port would be
    // The probe lists only descriptors above 2, so a lower number here would let the test pass
    // without proving anything.
    ASSERT_GE(held, 3);
    const auto report = RunProbe("1");
    // Closed only after the probe has reported, since the descriptor must be open at the moment of
    // the start.
    close(held);
    for (const auto& line : report) EXPECT_NE(line.rfind("fd ", 0), 0u) << line;
    EXPECT_NE(std::find(report.begin(), report.end(), "stdin /dev/null"), report.end());
}

TEST_F(ShellExecuteTest, LeavesNoZombieBehind) {
    const auto report = RunProbe("1");
    ASSERT_FALSE(report.empty());
    ASSERT_EQ(report[0].rfind("pid ", 0), 0u);
    // Dropping the four characters of "pid " leaves the number that names the process directory.
    const std::string proc = "/proc/" + report[0].substr(4);
    // An uncollected child keeps its /proc entry as a zombie.
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(proc); })) << "not reaped";
    EXPECT_TRUE(testing::ZombieChildren().empty());
}

TEST_F(ShellExecuteTest, DoesNotWaitForTheProgram) {
    // Sleeping for 3 seconds against a limit of 2 tells a call that returns at once from one that
    // waits for the end.
    std::filesystem::copy_file("/bin/sleep", drive.pos() + "/sleep.exe");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_GT(Code(ShellExecuteA(nullptr, "open", "c:\\pos\\sleep.exe", "3", "c:\\pos", SW_HIDE)),
              32);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(ShellExecuteTest, RefusedStartsReturnAnErrorCodeAndStartNothing) {
    // A probe just outside the root: a path that climbs out must not reach it.
    std::filesystem::copy_file(POSBENCH_ARGV_PROBE, drive.base() + "/escape.exe");
    // These files exist but cannot be started, each for another reason: a directory, a file with
    // execute permission but no known format, and a proper program without execute permission.
    std::filesystem::create_directory(drive.pos() + "/folder.exe");
    std::ofstream(drive.pos() + "/notes.txt") << "text";
    std::ofstream(drive.pos() + "/noformat.exe") << "neither ELF nor script\n";
    chmod((drive.pos() + "/noformat.exe").c_str(), 0755);
    std::filesystem::copy_file(POSBENCH_ARGV_PROBE, drive.pos() + "/private.exe");
    chmod((drive.pos() + "/private.exe").c_str(), 0644);

    // A path that cannot be mapped gives the same code as a missing file, and a bad working
    // directory has a code of its own. In the last row the program is startable, so only the
    // operation can be the cause.
    const struct {
        const char* operation;
        const char* file;
        const char* directory;
        intptr_t code;
    } cases[] = {
        {"open", "c:\\pos\\missing.exe", "c:\\pos", SE_ERR_FNF},
        {"open", "c:\\pos\\..\\..\\escape.exe", "c:\\pos", SE_ERR_FNF},
        {"open", "d:\\pos\\probe.exe", "c:\\pos", SE_ERR_FNF},
        {"open", "pos\\probe.exe", "c:\\pos", SE_ERR_FNF},
        {"open", nullptr, "c:\\pos", SE_ERR_FNF},
        {"open", "c:\\pos\\probe.exe", "c:\\missing", SE_ERR_PNF},
        {"open", "c:\\pos\\probe.exe", "c:\\pos\\notes.txt", SE_ERR_PNF},
        {"open", "c:\\pos\\probe.exe", "c:\\..", SE_ERR_PNF},
        {"open", "c:\\pos\\folder.exe", "c:\\pos", SE_ERR_ACCESSDENIED},
        {"open", "c:\\pos\\private.exe", "c:\\pos", SE_ERR_ACCESSDENIED},
        {"open", "c:\\pos\\noformat.exe", "c:\\pos", SE_ERR_BAD_FORMAT},
        {"print", "c:\\pos\\probe.exe", "c:\\pos", SE_ERR_NOASSOC},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Code(ShellExecuteA(nullptr, c.operation, c.file, "1", c.directory, SW_HIDE)),
                  c.code)
            << (c.file ? c.file : "(null)") << " in " << c.directory;
    }
    // A start made by mistake would run on its own, so it gets time to write its report before the
    // files are looked for. Without the pause the checks could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The probe writes into its working directory, so both the private drive's parent and c:\pos
    // are searched.
    EXPECT_FALSE(std::filesystem::exists(drive.base() + "/probe.out"));
    EXPECT_FALSE(std::filesystem::exists(drive.pos() + "/probe.out"));
    EXPECT_TRUE(testing::ZombieChildren().empty());
}

TEST_F(ShellExecuteTest, OperationIsOpenWithoutRegardToCaseOrWhenLeftOut) {
    // The cast gives the list one element type; a bare nullptr beside the string literals would
    // not compile here.
    for (const char* operation : {"OPEN", "", static_cast<const char*>(nullptr)}) {
        EXPECT_GT(
            Code(ShellExecuteA(nullptr, operation, "c:\\pos\\probe.exe", "", "c:\\pos", SW_HIDE)),
            32);
        EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(drive.pos() + "/probe.out"); }));
        // Without this the next round's wait would be satisfied by the old report.
        std::filesystem::remove(drive.pos() + "/probe.out");
    }
}

// Stands in for the real launcher: keeps each request for later checks and answers with a success
// value without starting a process.
class RecordingLauncher : public ProgramLauncher {
  public:
    HINSTANCE Launch(const LaunchRequest& request) override {
        requests.push_back(request);
        return reinterpret_cast<HINSTANCE>(intptr_t{SE_LAUNCHED});
    }
    std::vector<LaunchRequest> requests;
};

TEST(ProgramLauncher, InstalledLauncherReceivesTheRequestInsteadOfAStart) {
    // Both recorders are declared before the scopes that install them, so they outlive their
    // installation.
    RecordingLauncher outer;
    RecordingLauncher recorder;
    const ScopedProgramLauncher outerInstalled(outer);
    // An arbitrary value that is only compared, to show that the owner is passed through
    // unchanged.
    const auto owner = reinterpret_cast<HWND>(intptr_t{0x1234});
    {
        const ScopedProgramLauncher installed(recorder);
        ShellExecuteA(owner, "open", "c:\\pos\\drovak.exe", "1", "c:\\pos", SW_HIDE);
        ShellExecuteA(nullptr, nullptr, "c:\\pos\\drovak.exe", nullptr, nullptr, SW_SHOWNORMAL);
    }
    // The inner scope has ended, so this request must go to the outer launcher and leave the
    // recorder at two.
    ShellExecuteA(nullptr, "open", "c:\\pos\\after.exe", nullptr, nullptr, SW_HIDE);
    ASSERT_EQ(outer.requests.size(), 1u) << "the launcher installed before is back in place";
    EXPECT_EQ(outer.requests[0].file, "c:\\pos\\after.exe");

    ASSERT_EQ(recorder.requests.size(), 2u);
    const LaunchRequest& first = recorder.requests[0];
    EXPECT_EQ(first.owner, owner);
    EXPECT_EQ(first.operation, "open");
    EXPECT_EQ(first.file, "c:\\pos\\drovak.exe");
    EXPECT_EQ(first.parameters, "1");
    EXPECT_EQ(first.directory, "c:\\pos");
    EXPECT_EQ(first.showCommand, SW_HIDE);
    // Null strings reach the launcher as empty ones, so a launcher cannot tell an omitted
    // operation from an empty one.
    const LaunchRequest& second = recorder.requests[1];
    EXPECT_EQ(second.operation, "");
    EXPECT_EQ(second.parameters, "");
    EXPECT_EQ(second.directory, "");
    EXPECT_EQ(second.showCommand, SW_SHOWNORMAL);
}

}  // namespace
}  // namespace posbench::launch
