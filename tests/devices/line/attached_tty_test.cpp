// A virtual device's line on a terminal that exists: what it takes, what it says about
// a terminal without framing or modem lines, and that the tools then see it as held.
#include "devices/line/attached_tty.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/pty_pair.h"
#include "tests/support/private_namespace.h"

namespace posbench::line {
namespace {

TEST(AttachedTty, APseudoTerminalIsTakenAndSaysWhatItCannotCarry) {
    auto pty = posbench::comm::PtyPair::Open();
    ASSERT_TRUE(pty);
    LineSettings line;
    std::string error;
    // A frame other than 8N1 is asked on purpose, so that `Notes` has a framing to report as not
    // carried.
    ASSERT_TRUE(ParseLineSettings("9600,7,E,1", line, error)) << error;
    AttachedTty tty;
    ASSERT_TRUE(tty.Open(pty->SlavePath(), line, &error)) << error;
    EXPECT_GE(tty.Fd(), 0);
    EXPECT_EQ(tty.Notes(),
              "line 9600 7E1 asked, the terminal keeps its own framing (a pseudo-terminal has "
              "none); no modem lines");
    // A pseudo-terminal has no RTS line, so the call must report failure rather than pretend that
    // the line moved.
    EXPECT_FALSE(tty.SetRts(false));
}

TEST(AttachedTty, WhatTheTerminalHeldBeforeIsDiscarded) {
    auto pty = posbench::comm::PtyPair::Open();
    ASSERT_TRUE(pty);
    // Written before `Open`, these five bytes already wait in the terminal. If `Open` kept them,
    // they would spoil the answer read below.
    ASSERT_EQ(::write(pty->MasterFd(), "stale", 5), 5);
    AttachedTty tty;
    std::string error;
    ASSERT_TRUE(tty.Open(pty->SlavePath(), LineSettings{}, &error)) << error;
    ASSERT_EQ(::write(pty->MasterFd(), "W\r", 2), 2);
    // The wait has a limit of three seconds, so a lost byte fails the test instead of leaving
    // `read` blocked.
    pollfd readable{tty.Fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, 3000), 1);
    char got[16] = {};
    const ssize_t n = ::read(tty.Fd(), got, sizeof got);
    // The CR must arrive as sent: a terminal in its default mode turns it into LF. A failed read
    // gives -1, which is taken as length 0.
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "W\r");
}

TEST(AttachedTty, WhatIsNoFreeTerminalIsRefusedWithTheReason) {
    auto pty = posbench::comm::PtyPair::Open();
    ASSERT_TRUE(pty);
    const LineSettings line;
    // `first` keeps the terminal open through the loop below, which is what makes the last case
    // "in use".
    AttachedTty first;
    std::string error;
    ASSERT_TRUE(first.Open(pty->SlavePath(), line, &error)) << error;

    struct Case {
        std::string path;
        std::string reason;
    };
    for (const Case& c :
         {Case{"/dev/null", "/dev/null is not a terminal"},
          Case{"/nonexistent/tty", "/nonexistent/tty: No such file or directory"},
          Case{pty->SlavePath(), pty->SlavePath() + " is in use by another program"}}) {
        AttachedTty tty;
        EXPECT_FALSE(tty.Open(c.path, line, &error)) << c.path;
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(tty.Fd(), -1);
    }
}

TEST(AttachedTty, AToolRefusesTheTerminalTheDeviceServes) {
    posbench::testing::PrivateNamespace names;
    auto pty = posbench::comm::PtyPair::Open();
    ASSERT_TRUE(pty);
    // The entry leads COM4 to the same terminal that the device opens next, so the refusal further
    // down comes from the device holding it and not from an unknown name.
    ASSERT_TRUE(posbench::comm::RegisterDevice("COM4", pty->SlavePath(), nullptr));
    AttachedTty tty;
    std::string error;
    ASSERT_TRUE(tty.Open(pty->SlavePath(), LineSettings{}, &error)) << error;
    HANDLE port = CreateFileA("\\\\.\\COM4", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(port, INVALID_HANDLE_VALUE);
    // The code Windows tools know for a port that another program has open; an unknown name would
    // give a different one.
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
}  // namespace posbench::line
