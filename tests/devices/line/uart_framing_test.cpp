#include "devices/line/uart_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace posbench::line {
namespace {

LineSettings Line(std::uint32_t baud, int dataBits, Parity parity,
                  StopBits stopBits = StopBits::One) {
    LineSettings settings;
    settings.baud = baud;
    settings.dataBits = dataBits;
    settings.parity = parity;
    settings.stopBits = stopBits;
    return settings;
}

struct FrameCase {
    const char* name;
    LineSettings sender, receiver;
    std::vector<std::uint8_t> sent, received;
    int parityErrors, framingErrors;
};

// Every expected byte worked out by hand from the bits on the wire.
const FrameCase kFrameCases[] = {
    // Same settings: the bytes pass unchanged, 0x00 and 0xFF included.
    {"Same7E1",
     Line(9600, 7, Parity::Even),
     Line(9600, 7, Parity::Even),
     {'W', '\r'},
     {'W', '\r'},
     0,
     0},
    {"Same8N1",
     Line(115200, 8, Parity::None),
     Line(115200, 8, Parity::None),
     {0xFF, 0x00, 0xFF},
     {0xFF, 0x00, 0xFF},
     0,
     0},
    // 7E1 read as 8N1: the parity bit becomes bit 7 (W has five ones, CR three, '0' two).
    {"Sent7E1Read8N1",
     Line(9600, 7, Parity::Even),
     Line(9600, 8, Parity::None),
     {'W', '\r', '0'},
     {0xD7, 0x8D, '0'},
     0,
     0},
    // 8N1 read as 7E1: bit 7 (0) is taken as parity; only '0' (two ones) passes.
    {"Sent8N1Read7E1",
     Line(9600, 8, Parity::None),
     Line(9600, 7, Parity::Even),
     {'W', '\r', '0'},
     {'0'},
     2,
     0},
    {"OddReadAsEven",
     Line(9600, 7, Parity::Odd),
     Line(9600, 7, Parity::Even),
     {'W', '\r'},
     {},
     2,
     0},
    // 8N1 read as 8E1 (one bit longer): alone, the stop bit is read as parity, right
    // for 'C' (three ones), wrong for 'A' (two ones).
    {"Sent8N1Read8E1Alone",
     Line(9600, 8, Parity::None),
     Line(9600, 8, Parity::Even),
     {'C'},
     {'C'},
     0,
     0},
    // Back to back, the first frame's stop bit falls on the next start bit (framing
    // error) and the receiver then starts inside the second byte (reads 0xE8, wrong parity).
    {"Sent8N1Read8E1BackToBack",
     Line(9600, 8, Parity::None),
     Line(9600, 8, Parity::Even),
     {'A', 'B'},
     {},
     1,
     1},
    // Twice the rate: each sent bit lasts two received bits; the start bit spills into bit 0.
    {"ReadAtTwiceTheRate",
     Line(9600, 8, Parity::None),
     Line(19200, 8, Parity::None),
     {0xFF},
     {0xFE},
     0,
     0},
    // Half the rate: 0x55 never holds the line low for a received half bit.
    {"ReadAtHalfTheRateGlitches",
     Line(19200, 8, Parity::None),
     Line(9600, 8, Parity::None),
     {0x55},
     {},
     0,
     0},
    // Half the rate: 0x00 is low for 4.5 received bits, then the line is high.
    {"ReadAtHalfTheRateNoise",
     Line(19200, 8, Parity::None),
     Line(9600, 8, Parity::None),
     {0x00},
     {0xF8},
     0,
     0},
};

class FrameTable : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTable, ReceivesWhatTheUartWould) {
    const FrameCase& c = GetParam();
    const Reception got = ReceiveBurst(c.sent.data(), c.sent.size(), c.sender, c.receiver);
    std::vector<std::uint8_t> values;
    for (const ReceivedByte& byte : got.bytes) values.push_back(byte.value);
    EXPECT_EQ(values, c.received);
    EXPECT_EQ(got.parityErrors, c.parityErrors);
    EXPECT_EQ(got.framingErrors, c.framingErrors);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameTable, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UartFraming, EachByteArrivesAtTheEndOfItsFrame) {
    const std::uint8_t request[] = {'W', '\r'};
    // 9600 7E1: 10 bits, 1.0417 ms a byte.
    Reception got =
        ReceiveBurst(request, 2, Line(9600, 7, Parity::Even), Line(9600, 7, Parity::Even));
    ASSERT_EQ(got.bytes.size(), 2u);
    EXPECT_EQ(got.bytes[0].atNs, 1041667u);
    EXPECT_EQ(got.bytes[1].atNs, 2083333u);

    // Sent with two stop bits (11 bit frames), read with one: the second byte ends
    // 11 + 10 bits after the start.
    got = ReceiveBurst(request, 2, Line(9600, 8, Parity::None, StopBits::Two),
                       Line(9600, 8, Parity::None));
    ASSERT_EQ(got.bytes.size(), 2u);
    EXPECT_EQ(got.bytes[1].atNs, 2187500u);
    EXPECT_EQ(got.bytes[1].value, '\r');
}

TEST(UartFraming, AWrongRateOnALongBurstGivesNoiseNotTheText) {
    const std::string text = "Barber pole line 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::uint32_t rate : {9600u, 19200u, 57600u, 230400u}) {
        const Reception got = ReceiveBurst(bytes, text.size(), Line(115200, 8, Parity::None),
                                           Line(rate, 8, Parity::None));
        std::string received;
        for (const ReceivedByte& byte : got.bytes) received += static_cast<char>(byte.value);
        EXPECT_EQ(received.find("Barber"), std::string::npos) << rate;
        EXPECT_GT(got.framingErrors + static_cast<int>(got.bytes.size()), 0) << rate;
        // The same input gives the same noise.
        const Reception again = ReceiveBurst(bytes, text.size(), Line(115200, 8, Parity::None),
                                             Line(rate, 8, Parity::None));
        EXPECT_EQ(again.bytes.size(), got.bytes.size()) << rate;
    }
}

}  // namespace
}  // namespace posbench::line
