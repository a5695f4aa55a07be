/*
 * Tests ApplyLineSettings as a plain edit of a DCB in memory, with no port opened. Each test
 * starts from the configuration AsRead() builds, applies one or more edits and compares the
 * result, so both the members that must change and those that must stay as they were are checked.
 * Codes outside the known ranges are passed by casting integers to the enumerations.
 */
#include <gtest/gtest.h>

#include "serial/line_settings.h"

namespace {

using posbench::serial::ApplyLineSettings;

// A configuration as a driver might report it, every member set to a value that the
// edits would not produce, so that any member touched by mistake shows.
DCB AsRead() {
    DCB dcb;
    dcb.BaudRate = 1200;
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.fOutxCtsFlow = 1;
    dcb.fOutxDsrFlow = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = 1;
    dcb.fTXContinueOnXoff = 1;
    dcb.fOutX = 1;
    dcb.fInX = 1;
    dcb.fErrorChar = 1;
    dcb.fNull = 1;
    dcb.fRtsControl = RTS_CONTROL_TOGGLE;
    dcb.fAbortOnError = 1;
    dcb.XonLim = 7;
    dcb.XoffLim = 9;
    dcb.ByteSize = 6;
    dcb.Parity = MARKPARITY;
    dcb.StopBits = ONE5STOPBITS;
    dcb.XonChar = 'a';
    dcb.XoffChar = 'b';
    dcb.ErrorChar = 'e';
    dcb.EofChar = 'f';
    dcb.EvtChar = 'g';
    return dcb;
}

// Expected outcome for one flow-control code. A member the edit must leave alone carries its
// AsRead() value: rts 3 in row 0 is the value read, while rts 2 in row 1 was set. Only code 5
// replaces the XON/XOFF characters and limits, and the unknown codes 6 and -1 keep everything in
// the row as read.
struct FlowRow {
    int flow;
    DWORD cts, dsr, dtr, rts, outX, inX;
    char xon, xoff;
    WORD xonLim, xoffLim;
};

// Members as read: cts 1, dsr 1, dtr 1, rts 3, outX 1, inX 1, 'a', 'b', 7, 9.
const FlowRow kFlowRows[] = {
    {0, 0, 0, 1, 3, 0, 0, 'a', 'b', 7, 9}, {1, 1, 0, 1, 2, 0, 0, 'a', 'b', 7, 9},
    {2, 1, 0, 2, 3, 0, 0, 'a', 'b', 7, 9}, {3, 0, 1, 1, 2, 0, 0, 'a', 'b', 7, 9},
    {4, 0, 1, 2, 3, 0, 0, 'a', 'b', 7, 9}, {5, 0, 0, 1, 3, 1, 1, 0x11, 0x13, 100, 100},
    {6, 1, 1, 1, 3, 1, 1, 'a', 'b', 7, 9}, {-1, 1, 1, 1, 3, 1, 1, 'a', 'b', 7, 9},
};

TEST(LineSettingsEdit, FlowControlTableAndNothingElseTouched) {
    for (const FlowRow& row : kFlowRows) {
        SCOPED_TRACE("flow control " + std::to_string(row.flow));
        DCB dcb = AsRead();
        ApplyLineSettings(dcb, 9600, EvenParity, 7, OneStopBit, static_cast<FlowControl>(row.flow));

        // Built from AsRead() too, so comparing the whole structure also catches a change to a
        // member that is not listed below.
        DCB expected = AsRead();
        expected.BaudRate = 9600;
        expected.Parity = 2;
        expected.ByteSize = 7;
        expected.StopBits = 0;
        expected.fDsrSensitivity = 0;  // cleared for every flow control, unknown ones too
        expected.fOutxCtsFlow = row.cts;
        expected.fOutxDsrFlow = row.dsr;
        expected.fDtrControl = row.dtr;
        expected.fRtsControl = row.rts;
        expected.fOutX = row.outX;
        expected.fInX = row.inX;
        expected.XonChar = row.xon;
        expected.XoffChar = row.xoff;
        expected.XonLim = row.xonLim;
        expected.XoffLim = row.xoffLim;
        EXPECT_EQ(dcb, expected);
    }
}

// Parity 4 and stop bits 2 are the highest codes accepted, 5 and 3 the first ones ignored. The
// pair 255/256 matters because 256 cut down to a BYTE is 0, which would pass for one stop bit, so
// the code has to be tested before it is narrowed.
TEST(LineSettingsEdit, UnknownParityAndStopBitCodesLeaveTheMembersAsRead) {
    struct {
        int parity, stopBits;
        BYTE wantParity, wantStopBits;
    } const rows[] = {
        {5, 3, MARKPARITY, ONE5STOPBITS},     {-1, -1, MARKPARITY, ONE5STOPBITS},
        {255, 256, MARKPARITY, ONE5STOPBITS}, {0, 0, NOPARITY, ONESTOPBIT},
        {4, 2, SPACEPARITY, TWOSTOPBITS},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.parity) + "/" + std::to_string(row.stopBits));
        DCB dcb = AsRead();
        ApplyLineSettings(dcb, 110, static_cast<Parity>(row.parity), 8,
                          static_cast<StopBits>(row.stopBits), NoFlowControl);
        EXPECT_EQ(dcb.Parity, row.wantParity);
        EXPECT_EQ(dcb.StopBits, row.wantStopBits);
        EXPECT_EQ(dcb.BaudRate, 110u);
        EXPECT_EQ(dcb.ByteSize, 8);
        EXPECT_EQ(dcb.fParity, 1u) << "choosing a parity does not switch on parity checking";
    }
}

TEST(LineSettingsEdit, RateAndByteSizeAreTakenWhateverTheirValue) {
    DCB dcb = AsRead();
    // No range check takes place here; refusing a value that cannot work is left to the driver
    // when the configuration is set.
    ApplyLineSettings(dcb, 0xFFFFFFFFu, NoParity, 9, OneStopBit, NoFlowControl);
    EXPECT_EQ(dcb.BaudRate, 0xFFFFFFFFu);
    EXPECT_EQ(dcb.ByteSize, 9);
    // Edits the already edited structure, so the zeros must replace the earlier values and not be
    // taken for "unchanged".
    ApplyLineSettings(dcb, 0, NoParity, 0, OneStopBit, NoFlowControl);
    EXPECT_EQ(dcb.BaudRate, 0u);
    EXPECT_EQ(dcb.ByteSize, 0);
}

}  // namespace
