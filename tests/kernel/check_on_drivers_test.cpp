// posbench-devices check on the real ftdi_sio driver: an adapter pulled out while the
// scale is asked is a device that went away, reported in the system's words, not a
// deadline that passed.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/kernel/guest_lists.h"
#include "tests/kernel/guest_ports.h"

namespace posbench::kernel {
namespace {

struct CheckRun {
    int exitCode = -1;
    std::string output;
    double milliseconds = 0;
};

CheckRun RunCheck(const std::string& arguments) {
    CheckRun run;
    const auto start = std::chrono::steady_clock::now();
    FILE* out = ::popen((POSBENCH_DEVICES_TOOL " check " + arguments + " 2>&1").c_str(), "r");
    if (out == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) run.output += buffer;
    const int status = ::pclose(out);
    run.milliseconds = posbench::testing::MillisecondsSince(start);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(AdapterUnplugged, WhileCheckAsksTheScaleTheDeviceIsReportedGoneNotTimedOut) {
    ASSERT_TRUE(WaitForAdapter(true));
    AskHostOrFail("attach u1 virtual-scale --silent");
    ASSERT_EQ(ComNameOf(kAdapter), "COM3");

    AskHostOrFail("unplug 500");
    const CheckRun run = RunCheck("--json --timeout 3 scale:COM3");
    ASSERT_TRUE(WaitForAdapter(false));
    AskHost("detach u1");
    AskHostOrFail("plug");
    ASSERT_TRUE(WaitForAdapter(true));

    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("\"result\":\"error\""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("timed-out"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("deadline"), std::string::npos) << run.output;
    // The kernel's own word for a tty whose device went: one of these, as strerror says it.
    bool systemWords = false;
    for (int code : {EIO, ENODEV, ENXIO})
        systemWords = systemWords || run.output.find(::strerror(code)) != std::string::npos;
    EXPECT_TRUE(systemWords) << run.output;
    // The hang-up ends the read, not the 3 s deadline.
    EXPECT_LT(run.milliseconds, 2800) << run.output;
    WriteOut("unplug-check.txt", run.output);
}

}  // namespace
}  // namespace posbench::kernel
