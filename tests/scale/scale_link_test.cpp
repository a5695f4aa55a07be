/*
 * Drives the tool's scale link from end to end. Open configures a port, RequestWeight sends a
 * request and leaves the answer in m_Reply, and a VirtualScale behind a pseudo-terminal plays the
 * device. The fixture supplies a device namespace and records message boxes, but the link and the
 * serial port behind it are shared objects reached through TheScaleLink and TheSerialPort, so
 * TearDown has to close the link between tests. Expected answers are slices of kReply, and elapsed
 * times tell a read ended by a pause or a hang-up from one that ran into its total time-out.
 */
#include "scale/scale_link.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "devices/virtual-scale/virtual_scale.h"
#include "scale/scale_instances.h"
#include "serial/serial_port.h"
#include "tests/support/private_namespace.h"
#include "tests/support/recording_boxes.h"
#include "tests/support/timing.h"

namespace {

using posbench::testing::PrivateNamespace;
using namespace posbench::scale;
using namespace posbench::vscale;

using Clock = std::chrono::steady_clock;

// None of the 14 bytes is zero, which lets Reply() read the buffer as a C string without cutting
// it short.
const std::string kReply("\x0A\x30\x31\x2E\x32\x33\x4C\x42\x0D\x0A\x30\x30\x0D\x03", 14);

// The tool's own link and port, against a virtual scale registered as COM7 in a
// namespace of the test's own.
class ScaleLinkTest : public ::testing::Test {
  protected:
    // The link outlives the fixture. Left open, it would make the next test's Open return TRUE
    // without touching that test's own scale, as SecondOpenTouchesNothing shows. It is closed
    // before the scales go, while the far end of its line still exists.
    void TearDown() override {
        m_link.Close();
        m_scales.clear();
    }

    // The returned reference stays valid when a second scale is added, because the vector moves
    // only the owning pointers and not the scales. A failed start is recorded as a test failure
    // but does not stop the test.
    VirtualScale& StartScale(const std::string& name, ScaleSettings settings = {}) {
        m_scales.push_back(std::make_unique<VirtualScale>(name, settings, nullptr));
        std::string error;
        EXPECT_TRUE(m_scales.back()->Start(&error)) << error;
        return *m_scales.back();
    }

    // Stops at the first zero byte, so it relies on the link leaving a zero right after the bytes
    // it read.
    std::string Reply() const { return std::string(reinterpret_cast<const char*>(m_link.m_Reply)); }

    // A request stores at most 16 bytes, at indexes 0 to 15. Anything non-zero from 16 on would be
    // an overrun or remains of an earlier answer.
    bool ReplyTailIsZero() const {
        for (std::size_t i = 16; i < sizeof m_link.m_Reply; ++i)
            if (m_link.m_Reply[i] != 0) return false;
        return true;
    }

    // Waits until the scale has received at least count bytes (or a few seconds pass).
    static std::string Received(const VirtualScale& scale, std::size_t count) {
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (scale.Received().size() < count && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Returned after a time-out as well, so the caller's comparison fails showing what did
        // arrive instead of hanging.
        return scale.Received();
    }

    // Declared first, so it is destroyed last, after the boxes and the scales that are used inside
    // it.
    PrivateNamespace m_namespace;
    posbench::testing::RecordingBoxes m_boxes;
    std::vector<std::unique_ptr<VirtualScale>> m_scales;
    CScaleLink& m_link = TheScaleLink();
};

TEST_F(ScaleLinkTest, GoodReplyAndTheConfigurationTheLineTook) {
    VirtualScale& scale = StartScale("COM7");
    // Here the data bits come before the parity; CSerialPort::Open takes the parity first.
    ASSERT_EQ(m_link.Open(7, 9600, 7, EvenParity, OneStopBit), TRUE);
    EXPECT_TRUE(m_link.IsOpen());
    EXPECT_TRUE(TheSerialPort().IsOpen());

    // Read back from the line: a pseudo-terminal holds no framing, so 8 bits, no parity.
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].owner, nullptr);
    EXPECT_EQ(m_boxes.boxes[0].caption, "SERIAL COMM CONFIGURATION");
    EXPECT_EQ(m_boxes.boxes[0].type, MB_OK);
    EXPECT_EQ(m_boxes.boxes[0].text,
              "Baud Rate: 9600\nBits: 8\nParity: None\nStopBits: 1 stop bit\n"
              "Enable Parity Checking 0");

    EXPECT_EQ(m_link.RequestWeight(), TRUE);
    EXPECT_EQ(Reply(), kReply);
    EXPECT_TRUE(ReplyTailIsZero());
    // The answer is already back, so the request must have arrived in full and no wait is needed.
    // The exact match also shows that Open sent nothing of its own.
    EXPECT_EQ(scale.Received(), "W\r");

    // The read time-outs of the request are in force, write members as the port had them.
    COMMTIMEOUTS timeouts;
    ASSERT_TRUE(TheSerialPort().GetTimeouts(timeouts));
    // For the 16 bytes a request reads, the total limit is 3 * 16 + 10000 = 10048 ms. Once bytes
    // have begun to arrive, a gap of more than 100 ms ends the read earlier.
    EXPECT_EQ(timeouts.ReadIntervalTimeout, 100u);
    EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, 3u);
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 10000u);
    EXPECT_EQ(m_boxes.boxes.size(), 1u);
}

TEST_F(ScaleLinkTest, TwentyByteReplyLeavesFourForTheNextRequest) {
    ScaleSettings settings;
    settings.extra = 6;  // 14 + 6 = 20 bytes: the extra ones are "ABCDEF"
    StartScale("COM7", settings);
    ASSERT_TRUE(m_link.Open(7, 9600, 8, NoParity, OneStopBit));

    ASSERT_TRUE(m_link.RequestWeight());
    // The read takes 16 of the 20 bytes: the 14 of kReply and "AB".
    EXPECT_EQ(Reply(), kReply + "AB");
    EXPECT_TRUE(ReplyTailIsZero());

    ASSERT_TRUE(m_link.RequestWeight());
    // Waiting input is not discarded before a new request, so the four left-over bytes come first
    // and only 12 bytes of the second answer fit behind them.
    EXPECT_EQ(Reply(), "CDEF" + kReply.substr(0, 12));
}

TEST_F(ScaleLinkTest, PauseInsideTheReplyEndsTheRead) {
    ScaleSettings settings;
    settings.pauseAfter = 5;
    settings.pauseMs = 600;
    VirtualScale& scale = StartScale("COM7", settings);
    ASSERT_TRUE(m_link.Open(7, 9600, 8, NoParity, OneStopBit));

    const auto start = Clock::now();
    ASSERT_TRUE(m_link.RequestWeight());
    // The bound lies between the 100 ms gap limit and the 600 ms pause, so passing it proves that
    // the read ended at the gap and did not wait for the rest.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(550));
    EXPECT_EQ(Reply(), kReply.substr(0, 5));

    // The rest came later and is first in the next reply, up to the next pause.
    ASSERT_TRUE(posbench::testing::WaitFor(
        [&] { return scale.SentBytes() == static_cast<long>(kReply.size()); }));
    ASSERT_TRUE(m_link.RequestWeight());
    // Nine left-over bytes and the first five of the new answer make 14. That is below the limit
    // of 16, so it is again the pause that ends the read.
    EXPECT_EQ(Reply(), kReply.substr(5) + kReply.substr(0, 5));
}

TEST_F(ScaleLinkTest, SilentScaleGivesNothingAfterAboutTenSeconds) {
    ScaleSettings settings;
    settings.silent = true;
    VirtualScale& scale = StartScale("COM7", settings);
    ASSERT_TRUE(m_link.Open(7, 9600, 8, NoParity, OneStopBit));

    const auto start = Clock::now();
    EXPECT_EQ(m_link.RequestWeight(), FALSE);
    const auto waited = Clock::now() - start;
    // With no byte at all the gap limit never starts, and only the total of about 10048 ms ends
    // the read. The lower bound leaves some slack for the timer, the upper one for a busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(9900));
    EXPECT_LT(waited, std::chrono::seconds(14));
    EXPECT_EQ(Reply(), "");
    EXPECT_TRUE(ReplyTailIsZero());
    EXPECT_EQ(scale.Received(), "W\r");
    EXPECT_EQ(m_boxes.boxes.size(), 1u) << "only the configuration box";
}

TEST_F(ScaleLinkTest, HangUpReturnsTheBytesSoFar) {
    ScaleSettings settings;
    settings.hangupAfter = 6;
    StartScale("COM7", settings);
    ASSERT_TRUE(m_link.Open(7, 9600, 8, NoParity, OneStopBit));
    const auto start = Clock::now();
    // Six of 14 bytes still count as success: the link does not check that an answer is complete.
    EXPECT_TRUE(m_link.RequestWeight());
    // Far below the ten-second total, so the hang-up itself must have ended the read.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(Reply(), kReply.substr(0, 6));
}

TEST_F(ScaleLinkTest, SecondOpenTouchesNothing) {
    StartScale("COM7");
    // COM8 exists so that an Open which did try it would succeed and show up as a changed handle
    // or a second box.
    StartScale("COM8");
    ASSERT_TRUE(m_link.Open(7, 9600, 8, NoParity, OneStopBit));
    const HANDLE handle = TheSerialPort().m_hPort;
    // TRUE here only means that the link is open. To change the port or its settings a caller must
    // call Close first.
    EXPECT_EQ(m_link.Open(8, 2400, 7, OddParity, TwoStopBits), TRUE);
    EXPECT_EQ(TheSerialPort().m_hPort, handle);
    EXPECT_EQ(m_boxes.boxes.size(), 1u);
    DCB dcb;
    ASSERT_TRUE(TheSerialPort().GetState(dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
}

TEST_F(ScaleLinkTest, OpenAfterAFailedOpenTriesThePortAgain) {
    // COM7 is not registered yet, so the open fails with the error box alone and no configuration
    // box.
    EXPECT_EQ(m_link.Open(7, 9600, 8, NoParity, OneStopBit), FALSE);
    EXPECT_FALSE(m_link.IsOpen());
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].caption, "Error");
    EXPECT_EQ(m_boxes.boxes[0].text, "No such file or directory");
    EXPECT_EQ(m_link.RequestWeight(), FALSE);

    StartScale("COM7");
    EXPECT_EQ(m_link.Open(7, 9600, 8, NoParity, OneStopBit), TRUE);
    ASSERT_EQ(m_boxes.boxes.size(), 2u);
    EXPECT_EQ(m_boxes.boxes[1].caption, "SERIAL COMM CONFIGURATION");
    EXPECT_TRUE(m_link.RequestWeight());
}

TEST_F(ScaleLinkTest, WriteCommandSendsAtMostFortyCharacters) {
    VirtualScale& scale = StartScale("COM7");
    ASSERT_TRUE(m_link.Open(7, 9600, 8, NoParity, OneStopBit));
    const std::string fortyOne = "abcdefghijklmnopqrstuvwxyz0123456789ABCDE";
    const std::string forty = fortyOne.substr(0, 40);
    // The lengths are 41, 46 and 40. The first two are cut to 40 and still report TRUE, so the
    // caller is not told of the loss.
    for (const std::string& command : {fortyOne, fortyOne + "FGHIJ", forty}) {
        const std::size_t before = scale.Received().size();
        EXPECT_EQ(m_link.WriteCommand(command), TRUE);
        // Received returns as soon as 40 more bytes are there. The pause gives any surplus
        // characters time to arrive, so that an overlong write would be noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(Received(scale, before + 40).substr(before), forty);
    }
    const std::size_t before = scale.Received().size();
    EXPECT_EQ(m_link.WriteCommand(""), FALSE);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(scale.Received().size(), before);
    EXPECT_EQ(m_boxes.boxes.size(), 1u) << "no box for an empty command";
}

TEST_F(ScaleLinkTest, RequestOnAClosedLinkSendsNothing) {
    VirtualScale& scale = StartScale("COM7");
    // Stands for an old answer: the request must clear the buffer even when it sends nothing, or a
    // caller could take the old weight for a new one.
    m_link.m_Reply[0] = 'x';
    EXPECT_EQ(m_link.RequestWeight(), FALSE);
    EXPECT_EQ(m_link.m_Reply[0], 0);
    EXPECT_TRUE(scale.Received().empty());
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(ScaleLinkTest, CloseTwiceAndReopen) {
    StartScale("COM7");
    ASSERT_TRUE(m_link.Open(7, 9600, 8, NoParity, OneStopBit));
    EXPECT_EQ(m_link.Close(), TRUE);
    EXPECT_FALSE(m_link.IsOpen());
    EXPECT_FALSE(TheSerialPort().IsOpen());
    EXPECT_EQ(m_link.Close(), TRUE);
    EXPECT_FALSE(m_link.IsOpen());
    EXPECT_TRUE(m_link.Open(7, 9600, 8, NoParity, OneStopBit));
    // One configuration box for each successful open; closing shows none.
    EXPECT_EQ(m_boxes.boxes.size(), 2u);
    EXPECT_TRUE(m_link.RequestWeight()) << "the line still works after the tool reopened it";
    EXPECT_EQ(Reply(), kReply);
}

TEST_F(ScaleLinkTest, FailedCloseStillLeavesTheLinkClosed) {
    StartScale("COM7");
    ASSERT_TRUE(m_link.Open(7, 9600, 8, NoParity, OneStopBit));
    // Closing the handle behind the port's back makes the port's own close fail.
    ASSERT_TRUE(CloseHandle(TheSerialPort().m_hPort));
    // The link reports TRUE although the port's own Close fails here, so this result cannot be
    // used to detect such a failure.
    EXPECT_EQ(m_link.Close(), TRUE);
    EXPECT_FALSE(TheSerialPort().IsOpen());
    EXPECT_FALSE(m_link.IsOpen());
    // If the link still counted as open, the next Open would return TRUE and open nothing.
    EXPECT_EQ(m_link.m_bOpen, FALSE);

    // The next Open opens the port for real, and requests work again.
    EXPECT_EQ(m_link.Open(7, 9600, 8, NoParity, OneStopBit), TRUE);
    EXPECT_TRUE(TheSerialPort().IsOpen());
    EXPECT_EQ(m_boxes.boxes.size(), 2u);
    EXPECT_TRUE(m_link.RequestWeight());
    EXPECT_EQ(Reply(), kReply);
}

// A tool refuses a line that another process has open, so the virtual scale must not
// hold the line's other end itself; and it answers again after a tool closed and reopened.
TEST_F(ScaleLinkTest, AnotherProcessGetsAWeightTwiceFromTheSameScale) {
    // The other process is forked before the scale's serving thread exists: a child forked
    // from a process with threads can find a lock (malloc's among them) held forever.
    int go[2];
    // The pipe holds the child back until the scale is registered; without it the child could try
    // COM7 too early.
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With its own copy of the write end closed, the child reads end-of-file instead of
        // blocking forever if the parent goes away without writing.
        close(go[1]);
        char started = 0;
        bool ok = read(go[0], &started, 1) == 1;
        for (int round = 0; round < 2; ++round) {
            // After the first failed step the chain skips all later ones, so the exit code stands
            // for both rounds together.
            ok = ok && m_link.Open(7, 9600, 8, NoParity, OneStopBit) && m_link.RequestWeight() &&
                 Reply() == kReply && m_link.Close();
        }
        // _exit runs no destructors or exit handlers, so the fixture's cleanup and the test report
        // are left to the parent.
        _exit(ok ? 0 : 1);
    }
    close(go[0]);
    StartScale("COM7");
    EXPECT_EQ(write(go[1], "x", 1), 1);
    close(go[1]);
    int status = -1;
    // Polling with WNOHANG keeps a stuck child from hanging the test run; past the limit it is
    // killed and then reaped.
    const bool ended = posbench::testing::WaitFor(
        [&] { return waitpid(child, &status, WNOHANG) == child; }, std::chrono::seconds(30));
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    ASSERT_TRUE(ended) << "the other process never finished";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(ScaleLinkTest, DestroyingALinkClosesThePort) {
    StartScale("COM7");
    {
        // A link has no port of its own: this local one opens the shared TheSerialPort, so its
        // destructor has to close that one.
        CScaleLink link;
        ASSERT_TRUE(link.Open(7, 9600, 8, NoParity, OneStopBit));
        EXPECT_TRUE(TheSerialPort().IsOpen());
    }
    EXPECT_FALSE(TheSerialPort().IsOpen());
    CSerialPort other;
    // A line that is still held refuses a second open, so this success shows the device itself was
    // released, not just the flag.
    EXPECT_TRUE(other.Open(7, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE));
}

}  // namespace
