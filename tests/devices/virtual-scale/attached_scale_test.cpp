// The virtual scale on a terminal that exists (--attach): its command line, its answers
// there, and its end when that terminal hangs up.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "devices/virtual-scale/scale_options.h"
#include "devices/virtual-scale/virtual_scale.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/pty_pair.h"
#include "tests/support/private_namespace.h"
#include "tests/support/timing.h"

namespace {

using namespace posbench::vscale;

// A terminal given with --attach replaces the device name, so the name stays empty. The settings
// for the line go into the same structure that the network line uses.
TEST(AttachedScale, CommandLineNamesTheTerminalInsteadOfADeviceName) {
    ScaleOptions options;
    std::string error;
    ASSERT_TRUE(
        ParseScaleOptions({"--attach", "/dev/ttyUSB1", "--line", "9600,8,N,1"}, options, error))
        << error;
    EXPECT_EQ(options.line.network.attach, "/dev/ttyUSB1");
    EXPECT_EQ(options.name, "");
    EXPECT_EQ(posbench::line::Describe(options.line.network.line), "9600 8N1");
    // The same options object is parsed into again. Getting 9600 7E1 shows that the 8N1 of the
    // previous call does not linger.
    ASSERT_TRUE(ParseScaleOptions({"--attach", "/dev/ttyUSB1"}, options, error)) << error;
    EXPECT_EQ(posbench::line::Describe(options.line.network.line), "9600 7E1")
        << "the scale's own line";

    // A missing or empty path is refused, and so is --attach together with a device name or with
    // the options of the network line, since each of these picks a different line.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--attach"},
             {"--attach", ""},
             {"COM7", "--attach", "/dev/ttyUSB1"},
             {"--attach", "/dev/ttyUSB1", "--rfc2217"},
             {"--attach", "/dev/ttyUSB1", "--listen", "::1"},
         })
        EXPECT_FALSE(ParseScaleOptions(args, options, error)) << ::testing::PrintToString(args);
}

// Reads until count bytes have come, or until 3 seconds pass in silence, the other end closes or a
// read fails. It then returns what it has, so a short answer shows up in the caller's comparison
// instead of hanging the test. The limit applies to each wait, not to the whole call, and the
// result can be longer than count.
std::string ReadFor(int fd, std::size_t count) {
    std::string got;
    while (got.size() < count) {
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, 3000) <= 0) break;
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

TEST(AttachedScale, AnswersOnTheTerminalRegistersNothingAndEndsWhenItHangsUp) {
    posbench::testing::PrivateNamespace names;
    auto pty = posbench::comm::PtyPair::Open();
    ASSERT_TRUE(pty);
    ScaleLine line;
    line.network.attach = pty->SlavePath();
    VirtualScale scale("", ScaleSettings{}, nullptr, line);
    std::string error;
    ASSERT_TRUE(scale.Start(&error)) << error;
    EXPECT_EQ(scale.SlavePath(), pty->SlavePath());
    EXPECT_TRUE(posbench::comm::ListDeviceEntries().empty());

    // The test holds the master end and plays the program that asks for the weight, while the
    // scale works on the slave end.
    ASSERT_EQ(::write(pty->MasterFd(), "W\r", 2), 2);
    // The reply has 14 bytes: LF, the seven of 01.23LB, CR LF, two status bytes, CR and ETX.
    EXPECT_EQ(ReadFor(pty->MasterFd(), 14), "\n01.23LB\r\n00\r\x03");
    EXPECT_FALSE(scale.LineLost());

    pty->CloseMaster();
    // Closing the master hangs up the slave, but the scale notices this in its own time, so the
    // test has to wait for it.
    EXPECT_TRUE(posbench::testing::WaitFor([&] { return scale.LineLost(); }));
    EXPECT_TRUE(scale.HungUp());
}

TEST(AttachedScale, ItsHangUpLineNamesTheTerminalOnce) {
    posbench::testing::PrivateNamespace names;
    auto pty = posbench::comm::PtyPair::Open();
    ASSERT_TRUE(pty);
    ScaleLine line;
    line.network.attach = pty->SlavePath();
    std::ostringstream log;
    VirtualScale scale("", ScaleSettings{}, &log, line);
    std::string error;
    ASSERT_TRUE(scale.Start(&error)) << error;
    pty->CloseMaster();
    ASSERT_TRUE(posbench::testing::WaitFor([&] { return scale.LineLost(); }));
    // The log is read only after Stop, because a string stream must not be read while another
    // thread may still write to it.
    scale.Stop();
    const std::string text = log.str();
    EXPECT_NE(text.find(" " + pty->SlavePath() +
                        " hung up (adapter pulled out, or the other end closed): ending\n"),
              std::string::npos)
        << text;
    // The scale has no name here and goes by its path, so a message that printed both a name and a
    // path would show the path twice in a row.
    EXPECT_EQ(text.find(pty->SlavePath() + " " + pty->SlavePath()), std::string::npos) << text;
}

// Listing the directory opens a descriptor that is counted as well. It is there on each call, so
// comparing two counts stays exact.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

TEST(VirtualScale, StopClosesEveryDescriptorItOpenedOnEachLine) {
    posbench::testing::PrivateNamespace names;
    auto pty = posbench::comm::PtyPair::Open();
    ASSERT_TRUE(pty);
    ScaleLine attached;
    attached.network.attach = pty->SlavePath();
    ScaleLine network;
    network.network.serve = true;
    const struct {
        const char* line;
        std::string name;
        ScaleLine settings;
    } cases[] = {{"its own pseudo-terminal", "COM7", ScaleLine{}},
                 {"an attached terminal", "", attached},
                 {"a network serial port", "COM8", network}};
    for (const auto& c : cases) {
        // The pseudo-terminal was opened before this count, so its descriptors are on both sides
        // of the comparison.
        const int before = OpenDescriptors();
        VirtualScale scale(c.name, ScaleSettings{}, nullptr, c.settings);
        std::string error;
        ASSERT_TRUE(scale.Start(&error)) << c.line << ": " << error;
        // Without this check a scale that opened nothing would pass the test too.
        EXPECT_GT(OpenDescriptors(), before) << c.line;
        // The second count is taken while the scale object still exists, so Stop itself has to
        // close the descriptors and cannot leave them to the destructor.
        scale.Stop();
        EXPECT_EQ(OpenDescriptors(), before) << c.line;
    }
}

}  // namespace
