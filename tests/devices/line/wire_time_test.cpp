/*
 * Checks the arithmetic that paces a simulated line: how long a frame lasts, when a burst may
 * start, and when queued bytes fall due. Times are plain nanosecond numbers passed in by the test,
 * so no real clock is involved.
 */
#include "devices/line/wire_time.h"

#include <gtest/gtest.h>

namespace posbench::line {
namespace {

LineSettings Line(std::uint32_t baud, int dataBits, Parity parity) {
    LineSettings settings;
    settings.baud = baud;
    settings.dataBits = dataBits;
    settings.parity = parity;
    return settings;
}

TEST(WireTime, AFrameLastsItsBitsAtTheRate) {
    // Results are rounded to the nearest nanosecond: 10 / 9600 s is 1041666.67 and goes up, 11 /
    // 9600 s is 1145833.33 and goes down.
    EXPECT_EQ(FrameNs(Line(9600, 7, Parity::Even)), 1041667u);  // 10 bits
    EXPECT_EQ(FrameNs(Line(9600, 8, Parity::Even)), 1145833u);  // 11 bits
    EXPECT_EQ(FrameNs(Line(115200, 8, Parity::None)), 86806u);
    LineSettings slow = Line(300, 8, Parity::None);
    slow.stopBits = StopBits::Two;
    EXPECT_EQ(FrameNs(slow), 36666667u);
}

TEST(WireTime, ABurstWaitsForTheOneStillOnTheWire) {
    WireClock wire;
    EXPECT_EQ(wire.Occupy(1000, 500), 1000u);
    EXPECT_EQ(wire.Occupy(1200, 500), 1500u) << "starts when the first ends";
    EXPECT_EQ(wire.Occupy(5000, 10), 5000u) << "idle line: starts at once";
    // Without the reset the line would count as busy until 5010.
    wire.Reset();
    EXPECT_EQ(wire.Occupy(10, 10), 10u);
}

TEST(WireTime, QueuedBytesComeOutInOrderWhenDue) {
    PacedQueue queue;
    queue.Push('a', 100);
    queue.Push('b', 200);
    queue.Push('c', 150);  // never before the byte ahead of it
    EXPECT_EQ(queue.NextDue(), 100u);
    EXPECT_EQ(queue.TakeDue(99), "");
    EXPECT_EQ(queue.TakeDue(100), "a");
    EXPECT_EQ(queue.TakeDue(199), "");
    EXPECT_EQ(queue.TakeDue(200), "bc");
    EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace posbench::line
