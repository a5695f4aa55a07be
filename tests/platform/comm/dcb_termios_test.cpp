// The line configuration as termios holds it, and back, without a device.
#include "platform/comm/posix/dcb_termios.h"

#include <gtest/gtest.h>

namespace posbench::comm {
namespace {

// The c_cflag bits that the table rows state. CREAD, CLOCAL and HUPCL are left out, since another
// test checks them.
constexpr unsigned kLineBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
constexpr unsigned kFlowBits = IXON | IXOFF | INPCK;

// The settings each conversion starts from: a line as an interactive terminal has it, with echo,
// line editing, signals and output processing on. What a raw line must not have is set beforehand,
// so a conversion that merely adds bits fails. IXON is on as well, which makes the rows with outX
// 0 show that it is cleared.
termios2 Cooked() {
    termios2 t{};
    t.c_iflag = ICRNL | IXON | BRKINT | IMAXBEL;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    t.c_cflag = B38400 | CS8 | CREAD | HUPCL;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 5;
    return t;
}

// One line configuration and its termios form: the members up to checkParity go into the DCB, the
// rest is what must come out.
struct Row {
    DWORD baud;
    BYTE size, parity, stop;
    DWORD cts, rts, outX, inX, checkParity;
    unsigned rateCode;  // CBAUD bits
    unsigned lineBits;  // of kLineBits
    unsigned flowBits;  // of kFlowBits
    bool roundTrip;     // DcbFromTermios gives the DCB back
};

// Mark and space parity both need CMSPAR, and PARODD tells them apart. CSTOPB means 1.5 stop bits
// with 5 data bits and 2 with more, so the way back has to look at the byte size. A rate without a
// constant of its own, such as 250000, is coded as BOTHER.
const Row kRows[] = {
    {9600, 7, EVENPARITY, ONESTOPBIT, 0, RTS_CONTROL_ENABLE, 0, 0, 0, B9600, CS7 | PARENB, 0, true},
    {115200, 8, NOPARITY, ONESTOPBIT, 1, RTS_CONTROL_HANDSHAKE, 0, 0, 0, B115200, CS8 | CRTSCTS, 0,
     true},
    {19200, 8, ODDPARITY, TWOSTOPBITS, 0, RTS_CONTROL_DISABLE, 0, 0, 0, B19200,
     CS8 | PARENB | PARODD | CSTOPB, 0, true},
    {2400, 5, MARKPARITY, ONE5STOPBITS, 0, RTS_CONTROL_ENABLE, 0, 0, 0, B2400,
     CS5 | PARENB | PARODD | CMSPAR | CSTOPB, 0, true},
    {300, 6, SPACEPARITY, TWOSTOPBITS, 0, RTS_CONTROL_ENABLE, 0, 0, 0, B300,
     CS6 | PARENB | CMSPAR | CSTOPB, 0, true},
    {250000, 8, NOPARITY, ONESTOPBIT, 0, RTS_CONTROL_ENABLE, 0, 0, 0, BOTHER, CS8, 0, true},
    {4000000, 8, NOPARITY, ONESTOPBIT, 0, RTS_CONTROL_ENABLE, 0, 0, 0, B4000000, CS8, 0, true},
    {9600, 8, NOPARITY, ONESTOPBIT, 0, RTS_CONTROL_ENABLE, 1, 1, 0, B9600, CS8, IXON | IXOFF, true},
    {9600, 7, ODDPARITY, ONESTOPBIT, 0, RTS_CONTROL_ENABLE, 0, 0, 1, B9600, CS7 | PARENB | PARODD,
     INPCK, true},
    // One half of the hardware handshake alone: no CRTSCTS, and it reads back off.
    {9600, 8, NOPARITY, ONESTOPBIT, 1, RTS_CONTROL_ENABLE, 0, 0, 0, B9600, CS8, 0, false},
};

TEST(DcbTermios, EachSettingLandsInItsTermiosBitsAndComesBack) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(::testing::Message() << row.baud << " " << int(row.size) << int(row.parity)
                                          << int(row.stop) << " cts " << row.cts);
        DCB dcb;
        dcb.BaudRate = row.baud;
        dcb.ByteSize = row.size;
        dcb.Parity = row.parity;
        dcb.StopBits = row.stop;
        dcb.fOutxCtsFlow = row.cts;
        dcb.fRtsControl = row.rts;
        dcb.fOutX = row.outX;
        dcb.fInX = row.inX;
        dcb.fParity = row.checkParity;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.XonChar = 0x11;
        dcb.XoffChar = 0x13;
        dcb.XonLim = 2048;
        dcb.EofChar = 0x1a;

        termios2 out{};
        DWORD error = 0;
        ASSERT_TRUE(DcbToTermios(dcb, Cooked(), &out, &error)) << error;
        EXPECT_EQ(out.c_cflag & CBAUD, row.rateCode);
        // On Linux a zero input rate code means that input runs at the output rate.
        EXPECT_EQ(out.c_cflag & CIBAUD, 0u);
        // The plain number is expected for rates with a constant too. For 250000 it is the one
        // place that holds the rate, as BOTHER says nothing about it.
        EXPECT_EQ(out.c_ospeed, row.baud);
        EXPECT_EQ(out.c_cflag & kLineBits, row.lineBits);
        EXPECT_EQ(out.c_iflag & kFlowBits, row.flowBits);
        EXPECT_EQ(out.c_cc[VSTART], 0x11);
        EXPECT_EQ(out.c_cc[VSTOP], 0x13);
        EXPECT_EQ(BaudRateOf(out), row.baud);

        // The original DCB goes in as well, because termios cannot carry members such as XonLim.
        // The 2048 can come back only from there.
        const DCB back = DcbFromTermios(out, dcb);
        if (row.roundTrip) {
            EXPECT_EQ(back, dcb);
        } else {
            EXPECT_EQ(back.fOutxCtsFlow, 0u);
            EXPECT_EQ(back.fRtsControl, RTS_CONTROL_ENABLE);
        }
    }
}

TEST(DcbTermios, TheResultIsAlwaysARawLine) {
    DCB dcb;
    dcb.BaudRate = 9600;
    dcb.ByteSize = 8;
    termios2 out{};
    ASSERT_TRUE(DcbToTermios(dcb, Cooked(), &out, nullptr));
    EXPECT_EQ(out.c_iflag & (ICRNL | BRKINT | IMAXBEL), 0u);
    EXPECT_EQ(out.c_oflag & OPOST, 0u);
    EXPECT_EQ(out.c_lflag & (ICANON | ECHO | ECHOE | ISIG | IEXTEN), 0u);
    // CREAD was on already, but CLOCAL is not in Cooked, so the conversion has to add it. With it
    // the line ignores the modem's carrier signal.
    EXPECT_EQ(out.c_cflag & (CREAD | CLOCAL), unsigned(CREAD | CLOCAL));
    EXPECT_EQ(out.c_cflag & HUPCL, unsigned(HUPCL));  // untouched
    // Cooked has 0 and 5 here. With 1 and 0, a blocking read returns as soon as one byte is there
    // and no timer runs.
    EXPECT_EQ(out.c_cc[VMIN], 1);
    EXPECT_EQ(out.c_cc[VTIME], 0);
}

TEST(DcbTermios, StopBitsFollowTheHardware) {
    // A UART gives 1.5 stop bits only with 5 data bits, where "2" means 1.5.
    DCB dcb;
    dcb.BaudRate = 9600;
    termios2 out{};
    DWORD error = 0;
    dcb.ByteSize = 5;
    dcb.StopBits = TWOSTOPBITS;
    EXPECT_FALSE(DcbToTermios(dcb, Cooked(), &out, &error));
    EXPECT_EQ(error, ERROR_INVALID_PARAMETER);
    // The opposite case: from 6 data bits on the hardware gives 2 stop bits, so 1.5 is refused.
    dcb.ByteSize = 6;
    dcb.StopBits = ONE5STOPBITS;
    EXPECT_FALSE(DcbToTermios(dcb, Cooked(), &out, &error));
    EXPECT_EQ(error, ERROR_INVALID_PARAMETER);
}

// DeviceTookSettings compares the settings asked for with those read back. Its third argument says
// whether a changed framing is to be tolerated, as on a pseudo-terminal.
TEST(DcbTermios, ReadBackComparison) {
    DCB dcb;
    dcb.BaudRate = 9600;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    dcb.fOutxCtsFlow = 1;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    termios2 wanted{};
    ASSERT_TRUE(DcbToTermios(dcb, Cooked(), &wanted, nullptr));
    DWORD error = 0;
    EXPECT_TRUE(DeviceTookSettings(wanted, wanted, false, &error));

    termios2 near = wanted;
    near.c_cflag = (near.c_cflag & ~CBAUD) | BOTHER;
    // Against 9600 this is 100 too many, about 1.04%, and passes although the rate code differs
    // too. The 4800 below is half the rate and fails.
    near.c_ospeed = 9700;  // about 1% off: a UART divisor rounds like this
    EXPECT_TRUE(DeviceTookSettings(wanted, near, false, &error));
    near.c_ospeed = 4800;
    EXPECT_FALSE(DeviceTookSettings(wanted, near, false, &error));
    EXPECT_EQ(error, ERROR_INVALID_PARAMETER);

    termios2 noHandshake = wanted;
    noHandshake.c_cflag &= ~CRTSCTS;
    // A lost handshake is refused even where a changed framing would be tolerated, and with a code
    // of its own.
    EXPECT_FALSE(DeviceTookSettings(wanted, noHandshake, true, &error));
    EXPECT_EQ(error, ERROR_NOT_SUPPORTED);

    termios2 forced = wanted;  // what a pseudo-terminal makes of 7E1
    // CSIZE is a field of several bits, so it is cleared before CS8 goes in. The result is 8 bits
    // without parity, accepted with true and refused with false.
    forced.c_cflag = (forced.c_cflag & ~(CSIZE | PARENB)) | CS8;
    EXPECT_TRUE(DeviceTookSettings(wanted, forced, true, &error));
    EXPECT_FALSE(DeviceTookSettings(wanted, forced, false, &error));
}

}  // namespace
}  // namespace posbench::comm
