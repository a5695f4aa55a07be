// check as its command line drives it, in-process: list files, and a run that ends while
// a worker is still inside a device.
#include "tools/posbench-devices/check_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "devices/virtual-scale/virtual_scale.h"
#include "platform/comm/device_namespace.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"
#include "tests/support/pty_device.h"

namespace posbench::devices {
namespace {

using posbench::testing::PrivateNamespaceTest;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

struct Result {
    int code = 0;
    std::string out, err;
};

Result Check(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunCheckCommand(args, out, err);
    return {code, out.str(), err.str()};
}

class CheckCommand : public PrivateNamespaceTest {};

TEST_F(CheckCommand, AnEmptyListFileIsAnEmptyListAndAnUnreadableOneSaysWhy) {
    const std::string empty = root_ + "/empty.txt";
    const std::string comments = root_ + "/comments.txt";
    std::ofstream{empty};
    std::ofstream{comments} << "# lane 3 is closed\n";
    for (const std::string& list : {empty, comments}) {
        const Result result = Check({"--from", list, "printer:COM9"});
        EXPECT_EQ(result.code, 1) << list << ": " << result.err;
        EXPECT_THAT(result.out, HasSubstr("COM9: COM9 names no device\n")) << list;
    }
    const Result alone = Check({"--from", empty});
    EXPECT_EQ(alone.code, 2);
    EXPECT_THAT(alone.err, HasSubstr("no device to check"));

    const Result folder = Check({"--from", root_, "printer:COM9"});
    EXPECT_EQ(folder.code, 2);
    EXPECT_THAT(folder.err, HasSubstr("cannot read " + root_ + ": " + std::strerror(EISDIR)));
    const std::string bad = root_ + "/bad.txt";
    std::ofstream{bad} << "printer:COM9\nbogus\n";
    const Result badLine = Check({"--from", bad});
    EXPECT_EQ(badLine.code, 2);
    EXPECT_THAT(badLine.err, HasSubstr(bad + ":2: 'bogus' is not KIND:NAME"));
    EXPECT_THAT(badLine.out, IsEmpty()) << "nothing is checked";
    const Result missing = Check({"--from", root_ + "/missing", "printer:COM9"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_THAT(missing.err, HasSubstr(std::strerror(ENOENT)));
}

// A device server that takes the connection and never speaks: its open waits out the
// network port's 2 s wait for the server's agreement, past check's deadline.
void SayNothing(int client) {
    char byte;
    while (::read(client, &byte, 1) > 0) {
    }
}

// Checks a device whose open outlasts the deadline, then leaves as main would: the exit
// code is 10 more than what the check returned, and a normal exit says "torn down".
void CheckThenExit() {
    posbench::comm::testing::ScriptedServer server(SayNothing);
    std::string error;
    const std::string url = "rfc2217://127.0.0.1:" + std::to_string(server.Port());
    if (!comm::RegisterDevice("COM1", url, &error)) std::_Exit(3);
    std::atexit([] { std::fputs("torn down\n", stderr); });
    std::ostringstream out, err;
    const int code = RunCheckCommand({"--timeout", "0.5", "printer:COM1"}, out, err);
    std::exit(10 + code);
}

TEST_F(CheckCommand, ARunThatEndsWithAWorkerInsideADeviceTearsNothingDown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckThenExit(), ::testing::ExitedWithCode(1), Not(HasSubstr("torn down")));
}

// --line sets every part of the line the scale is asked at: a scale served over the
// network sees each one and names what the tool sent.
TEST_F(CheckCommand, TheScaleIsAskedAtTheLineGiven) {
    struct Case {
        std::string line;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"9600,7,E,2", "tool sends 9600 7E2"},
        {"19200,8,O,1", "tool sends 19200 8O1"},
        {"4800,7,N,2", "tool sends 4800 7N2"},
    };
    for (const Case& c : cases) {
        std::ostringstream log;
        vscale::ScaleLine line;
        line.network.serve = true;
        vscale::VirtualScale scale("COM6", vscale::ScaleSettings{}, &log, line);
        std::string error;
        ASSERT_TRUE(scale.Start(&error)) << error;
        Check({"--line", c.line, "--timeout", "1", "scale:COM6"});
        scale.Stop();
        EXPECT_THAT(log.str(), HasSubstr(c.sent)) << c.line;
    }
}

}  // namespace
}  // namespace posbench::devices
