// Both virtual-device programs as a user runs them: what they refuse at start, with
// which words and exit code, and how they name and give back their namespace entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/private_namespace.h"
#include "tests/support/read_text.h"
#include "tests/support/spawned_program.h"

namespace {

using posbench::testing::PrivateNamespace;
using posbench::testing::ReadText;
using posbench::testing::SpawnedProgram;

struct Program {
    const char* name;
    const char* path;
};
const Program kPrograms[] = {{"virtual-printer", VIRTUAL_PRINTER_PROGRAM},
                             {"virtual-scale", VIRTUAL_SCALE_PROGRAM}};

struct Ended {
    std::optional<int> exitCode;
    std::string output;  // both streams
};

// Runs the program to its end (it is killed after a generous limit).
Ended RunToEnd(const PrivateNamespace& names, const Program& program, std::vector<std::string> args) {
    args.insert(args.begin(), program.path);
    const std::string log = names.root + "/" + program.name + ".log";
    SpawnedProgram running(args, {"", log, log});
    Ended run;
    run.exitCode = running.WaitExit(std::chrono::seconds(10));
    run.output = ReadText(log);
    return run;
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(DevicePrograms, AMistypedNameEndsBothTheSameWay) {
    PrivateNamespace names;
    for (const std::string bad : {"a..b", ".COM3", "a/COM3", "COM\\3"}) {
        std::vector<std::string> reasons;
        for (const Program& program : kPrograms) {
            const Ended run = RunToEnd(names, program, {bad});
            EXPECT_EQ(run.exitCode, 2) << program.name << " " << bad << ": " << run.output;
            const std::string prefix = std::string(program.name) + ": ";
            const std::string first = FirstLine(run.output);
            ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
            reasons.push_back(first.substr(prefix.size()));
            EXPECT_NE(run.output.find("usage: " + std::string(program.name)), std::string::npos)
                << run.output;
        }
        EXPECT_EQ(reasons[0], reasons[1]) << bad;
        EXPECT_EQ(reasons[0], "'" + bad +
                                  "' cannot name a device: a name is not empty, does not start "
                                  "with '.' and holds no '/', '\\', '..' or NUL");
    }
}

TEST(DevicePrograms, NameAndAttachAreOneRuleInBoth) {
    PrivateNamespace names;
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "no device name"},
        {{"COM3", "--attach", "/dev/null"},
         "--attach takes no NAME: the tool opens the other end of the line"},
    };
    for (const auto& c : cases) {
        for (const Program& program : kPrograms) {
            const Ended run = RunToEnd(names, program, c.args);
            EXPECT_EQ(run.exitCode, 2) << program.name << ": " << run.output;
            EXPECT_EQ(FirstLine(run.output), std::string(program.name) + ": " + c.reason);
        }
    }
}

}  // namespace
