// The tools answer --help and --version on standard output and exit without opening a
// window; any other argument is ignored and the window is opened (here: no display, or
// a build without windows).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

struct Outcome {
    int code = -1;
    std::string output;  // standard output and error together
};

// The program with DISPLAY set to display, or unset when display is null.
Outcome RunAtDisplay(const std::string& program, const std::string& args, const char* display) {
    Outcome run;
    const std::string env =
        "env -u WAYLAND_DISPLAY " +
        (display == nullptr ? std::string("-u DISPLAY") : "DISPLAY='" + std::string(display) + "'");
    FILE* pipe = popen(
        (env + " POSBENCH_DEVICES=/nonexistent '" + program + "' " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

Outcome RunWithoutDisplay(const std::string& program, const std::string& args) {
    return RunAtDisplay(program, args, nullptr);
}

struct Program {
    const char* path;
    const char* command;
    const char* version;  // Name, file version
};

const Program kPrograms[] = {
    {POSBENCH_VALMORA, "valmora", "Valmora 1\\.0\\.0\\.2"},
    {POSBENCH_CORVANE, "corvane", "Corvane 1\\.0\\.0\\.1"},
};

TEST(CommandLine, HelpAndVersionPrintAShortTextAndOpenNoWindow) {
    for (const Program& p : kPrograms) {
        for (const char* args : {"--help", "-h", "--ignored --help"}) {
            const Outcome help = RunWithoutDisplay(p.path, args);
            EXPECT_EQ(help.code, 0) << p.command << " " << args << ": " << help.output;
            EXPECT_THAT(help.output,
                        HasSubstr(std::string("Usage: ") + p.command + " [--help | --version]\n"));
            EXPECT_THAT(help.output, ::testing::Not(HasSubstr("display")));
        }
        const Outcome version = RunWithoutDisplay(p.path, "--version");
        EXPECT_EQ(version.code, 0) << p.command;
        EXPECT_THAT(version.output, MatchesRegex(std::string(p.version) +
                                                 " \\(posbench [0-9]+\\.[0-9]+\\.[0-9]+\\)\n"));
    }
}

TEST(CommandLine, AnyOtherArgumentIsIgnoredAndTheWindowIsWhatTheProgramOpens) {
    for (const Program& p : kPrograms) {
        for (const char* args : {"", "COM3", "--verbose -x"}) {
            const Outcome run = RunWithoutDisplay(p.path, args);
            EXPECT_EQ(run.code, 1) << p.command << " " << args;
            EXPECT_THAT(run.output, HasSubstr(POSBENCH_NO_WINDOW_TEXT)) << p.command << " " << args;
        }
    }
}

// Without a window the program says which case it is: no display named, or a display
// named where no X server answers.
TEST(CommandLine, WithoutAWindowTheProgramSaysWhetherDisplayWasSet) {
    if (std::string(POSBENCH_NO_WINDOW_TEXT) != "no display")
        GTEST_SKIP() << "built without windows";
    for (const Program& p : kPrograms) {
        std::string name = p.command;  // as the program names itself: Valmora
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        for (const char* display : {static_cast<const char*>(nullptr), ""}) {  // unset, empty
            const Outcome unset = RunAtDisplay(p.path, "", display);
            EXPECT_EQ(unset.code, 1) << p.command;
            EXPECT_EQ(unset.output,
                      name + ": no display to open its window on (is DISPLAY set?)\n");
        }
        // A display number nothing listens on.
        const Outcome unanswered = RunAtDisplay(p.path, "", ":59173");
        EXPECT_EQ(unanswered.code, 1) << p.command;
        EXPECT_EQ(unanswered.output, name +
                                         ": no display to open its window on: no X server "
                                         "answered at :59173\n");
    }
}

}  // namespace
