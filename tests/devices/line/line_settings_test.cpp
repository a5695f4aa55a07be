/*
 * Checks how the text of a serial line, such as "9600,7,E,1", becomes `LineSettings`, and what is
 * derived from them: the description, the length of a frame and the `DCB` a tool would set. Most
 * tests parse a text first and compare the results with values written out by hand. Parsing works
 * on settings that already hold values, so the tests also fix what stays as it was when a part is
 * left out or the text is refused.
 */
#include "platform/comm/line_settings.h"

#include <gtest/gtest.h>

namespace posbench::line {
namespace {

TEST(LineSettings, ParsesWhatAnOperatorWritesAndNamesItBack) {
    const struct {
        const char* text;
        const char* described;
        // Counted in half bits so that 1.5 stop bits stay a whole number. "300,5,M,1.5" is 1
        // start, 5 data, 1 parity and 1.5 stop bits: 8.5 bits, so 17.
        int halfBits;
    } cases[] = {
        {"9600,7,E,1", "9600 7E1", 20},   {"115200,8,n,1,rtscts", "115200 8N1 RTS/CTS", 20},
        {"19200,8,E,1", "19200 8E1", 22}, {"2400,8,O,2,XonXoff", "2400 8O2 XON/XOFF", 24},
        {"300,5,M,1.5", "300 5M1.5", 17}, {"1200,6,S,1,none", "1200 6S1", 18},
    };
    for (const auto& c : cases) {
        LineSettings settings;
        std::string error;
        ASSERT_TRUE(ParseLineSettings(c.text, settings, error)) << c.text << ": " << error;
        EXPECT_EQ(Describe(settings), c.described);
        EXPECT_EQ(FrameHalfBits(settings), c.halfBits) << c.text;
    }
}

TEST(LineSettings, FlowLeftOutKeepsTheDevicesOwn) {
    LineSettings printer;
    // Set before parsing, as a device with a flow control of its own would do; a text with four
    // fields must not reset it.
    printer.flow = Flow::RtsCts;
    std::string error;
    ASSERT_TRUE(ParseLineSettings("9600,8,N,1", printer, error)) << error;
    EXPECT_EQ(Describe(printer), "9600 8N1 RTS/CTS");
}

TEST(LineSettings, RefusesWhatNoUartTakesAndKeepsTheOldValue) {
    // Too few or too many fields, then a value out of range or unknown in each place; a sign or a
    // space in the rate is refused too.
    for (const char* text : {"", "9600", "9600,7,E", "9600,7,E,1,rtscts,x", "fast,8,N,1", "0,8,N,1",
                             "9600,9,N,1", "9600,4,N,1", "9600,8,X,1", "9600,8,N,3",
                             "9600,8,N,1,dsr", "-9600,8,N,1", "9600 ,8,N,1"}) {
        LineSettings settings;
        // A value that none of the texts contains. Many of them begin with a good rate and fail
        // later, so a parser that stored fields as it went would leave 9600 here.
        settings.baud = 4800;
        std::string error;
        EXPECT_FALSE(ParseLineSettings(text, settings, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(settings.baud, 4800u) << text;
    }
}

TEST(LineSettings, SameFrameIgnoresFlowControl) {
    LineSettings a, b;
    // Flow control decides when bytes may be sent, not how they look on the wire, so the two ends
    // still understand each other's frames.
    b.flow = Flow::RtsCts;
    EXPECT_TRUE(SameFrame(a, b));
    b.parity = Parity::Even;
    EXPECT_FALSE(SameFrame(a, b));
}

// The DCB a tool sets for each line, its codes written out by hand (parity 0 none, 1 odd,
// 2 even, 3 mark, 4 space; stop bits 0 one, 1 one and a half, 2 two).
TEST(LineSettings, ToDcbGivesTheToolsOwnCodes) {
    const struct {
        const char* text;
        uint32_t baud;
        uint8_t byteSize, parity, stopBits;
        // Without flow control RTS is simply raised (1); with rtscts it becomes handshake (2) and
        // CTS holds back the output. XON/XOFF sets both directions and leaves RTS at 1.
        uint32_t ctsFlow, rtsControl, outX, inX;
    } cases[] = {
        {"9600,7,E,1", 9600, 7, 2, 0, 0, 1, 0, 0},
        {"115200,8,N,1,rtscts", 115200, 8, 0, 0, 1, 2, 0, 0},
        {"2400,8,O,2,xonxoff", 2400, 8, 1, 2, 0, 1, 1, 1},
        {"300,5,M,1.5", 300, 5, 3, 1, 0, 1, 0, 0},
        {"1200,6,S,1", 1200, 6, 4, 0, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // New settings for each row, because a flow left out keeps the old one and would carry
        // over from the row before.
        LineSettings settings;
        std::string error;
        ASSERT_TRUE(ParseLineSettings(c.text, settings, error)) << c.text << ": " << error;
        const posbench::comm::DCB dcb = ToDcb(settings);
        EXPECT_EQ(dcb.BaudRate, c.baud) << c.text;
        EXPECT_EQ(dcb.ByteSize, c.byteSize) << c.text;
        EXPECT_EQ(dcb.Parity, c.parity) << c.text;
        EXPECT_EQ(dcb.StopBits, c.stopBits) << c.text;
        EXPECT_EQ(dcb.fBinary, 1u) << c.text;
        EXPECT_EQ(dcb.fDtrControl, 1u) << c.text << ": DTR raised";
        EXPECT_EQ(dcb.fOutxCtsFlow, c.ctsFlow) << c.text;
        EXPECT_EQ(dcb.fRtsControl, c.rtsControl) << c.text;
        EXPECT_EQ(dcb.fOutX, c.outX) << c.text;
        EXPECT_EQ(dcb.fInX, c.inX) << c.text;
        // The two characters are filled in for each row, also where XON/XOFF is not in use.
        EXPECT_EQ(dcb.XonChar, 0x11) << c.text;
        EXPECT_EQ(dcb.XoffChar, 0x13) << c.text;
    }
}

}  // namespace
}  // namespace posbench::line
