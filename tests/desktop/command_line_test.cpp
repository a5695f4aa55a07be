// The tools answer --help and --version on standard output and exit without opening a
// window; any other argument is ignored and the window is opened (here: no display, or
// a build without windows).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

struct Outcome {
    int code = -1;
    std::string output;  // standard output and error together
};

Outcome RunWithoutDisplay(const std::string& program, const std::string& args) {
    Outcome run;
    FILE* pipe = popen(("env -u DISPLAY -u WAYLAND_DISPLAY POSBENCH_DEVICES=/nonexistent '" +
                        program + "' " + args + " 2>&1")
                           .c_str(),
                       "r");
    if (pipe == nullptr) return run;
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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

}  // namespace
