// Line configuration on a pseudo-terminal: applied all or nothing, read back as held.
#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

using CommState = PtyDevice;

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
// failed read the test goes on with a default DCB, and the failure is already recorded.
DCB ReadState(HANDLE handle) {
    DCB dcb;
    EXPECT_TRUE(GetCommState(handle, &dcb));
    return dcb;
}

TEST_F(CommState, SettingsThatFitArePutInForceAndReadBack) {
    OpenOrFail();
    DCB dcb = ReadState(handle_);
    dcb.BaudRate = 115200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = TWOSTOPBITS;
    dcb.fOutxCtsFlow = 1;
    // Set together with fOutxCtsFlow, because either half of the hardware handshake alone would
    // not read back as written.
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.fParity = 1;
    dcb.XonLim = 77;
    dcb.EvtChar = '!';
    ASSERT_TRUE(SetCommState(handle_, &dcb)) << GetLastError();
    // Comparing the whole record also covers XonLim and EvtChar, which termios has no place for.
    EXPECT_EQ(ReadState(handle_), dcb);

    // A rate with no B constant.
    dcb.BaudRate = 31250;
    ASSERT_TRUE(SetCommState(handle_, &dcb)) << GetLastError();
    EXPECT_EQ(ReadState(handle_).BaudRate, 31250u);
}

TEST_F(CommState, APseudoTerminalHoldsEightDataBitsWithoutParity) {
    OpenOrFail();
    DCB dcb = ReadState(handle_);
    dcb.BaudRate = 9600;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = ONESTOPBIT;
    // The framing a pseudo-terminal cannot carry is no refusal: the rest is in force.
    ASSERT_TRUE(SetCommState(handle_, &dcb)) << GetLastError();
    // The call succeeded, yet 7E1 reads back as 8 bits without parity. Success alone does not tell
    // a caller which framing is in force; reading the state back does.
    const DCB held = ReadState(handle_);
    EXPECT_EQ(held.BaudRate, 9600u);
    EXPECT_EQ(held.ByteSize, 8);
    EXPECT_EQ(held.Parity, NOPARITY);
    EXPECT_EQ(held.StopBits, ONESTOPBIT);
}

TEST_F(CommState, WhatTheLineCannotDoIsRefusedAndChangesNothing) {
    OpenOrFail();
    DCB start = ReadState(handle_);
    // Values of the test's own, so that the later comparison with start can tell an untouched
    // state from one that was reset.
    start.BaudRate = 19200;
    start.XonLim = 1234;
    ASSERT_TRUE(SetCommState(handle_, &start));

    // One refused change: what names it in failure messages, change spoils an otherwise fitting
    // DCB, and error is the code that must follow. Impossible values give ERROR_INVALID_PARAMETER,
    // and flow control modes that are not offered give ERROR_NOT_SUPPORTED.
    struct Case {
        const char* what;
        void (*change)(DCB&);
        DWORD error;
    };
    const Case cases[] = {
        {"byte size 4", [](DCB& d) { d.ByteSize = 4; }, ERROR_INVALID_PARAMETER},
        {"byte size 9", [](DCB& d) { d.ByteSize = 9; }, ERROR_INVALID_PARAMETER},
        {"rate 0", [](DCB& d) { d.BaudRate = 0; }, ERROR_INVALID_PARAMETER},
        {"parity 5", [](DCB& d) { d.Parity = 5; }, ERROR_INVALID_PARAMETER},
        {"stop bits 3", [](DCB& d) { d.StopBits = 3; }, ERROR_INVALID_PARAMETER},
        {"1.5 stop bits with 8 data bits", [](DCB& d) { d.StopBits = ONE5STOPBITS; },
         ERROR_INVALID_PARAMETER},
        {"DSR flow", [](DCB& d) { d.fOutxDsrFlow = 1; }, ERROR_NOT_SUPPORTED},
        {"DSR sensitivity", [](DCB& d) { d.fDsrSensitivity = 1; }, ERROR_NOT_SUPPORTED},
        {"DTR handshake", [](DCB& d) { d.fDtrControl = DTR_CONTROL_HANDSHAKE; },
         ERROR_NOT_SUPPORTED},
        {"RTS toggle", [](DCB& d) { d.fRtsControl = RTS_CONTROL_TOGGLE; }, ERROR_NOT_SUPPORTED},
        {"XON equal to XOFF",
         [](DCB& d) {
             // With output flow control on, equal characters would leave no way to tell stop from
             // resume.
             d.fOutX = 1;
             d.XoffChar = d.XonChar;
         },
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        DCB dcb = start;
        // Members that would fit come along, to show they are not applied either.
        dcb.BaudRate = 57600;
        dcb.XonLim = 99;
        // Runs last so that it has the final word: for "rate 0" it replaces the 57600 set above.
        c.change(dcb);
        // Neighbouring cases expect the same code, so a value left from the one before could pass
        // for this one's.
        SetLastError(0);
        EXPECT_FALSE(SetCommState(handle_, &dcb)) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        // Neither the spoiled member nor the fitting 57600 and 99 may show: rate 19200 and XonLim
        // 1234 must still stand.
        EXPECT_EQ(ReadState(handle_), start) << c.what;
    }
}

TEST_F(CommState, AHalfHardwareHandshakeIsNotInForce) {
    OpenOrFail();
    DCB dcb = ReadState(handle_);
    dcb.fOutxCtsFlow = 1;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    ASSERT_TRUE(SetCommState(handle_, &dcb));
    // The request is accepted, but CTS flow without the RTS handshake reads back as off.
    EXPECT_EQ(ReadState(handle_).fOutxCtsFlow, 0u);

    dcb.fOutxCtsFlow = 0;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    ASSERT_TRUE(SetCommState(handle_, &dcb));
    // The other half alone falls back to a plainly enabled RTS, not to a disabled one.
    EXPECT_EQ(ReadState(handle_).fRtsControl, RTS_CONTROL_ENABLE);
}

TEST_F(CommState, TimeoutsStartAtZeroAndAreKeptWhole) {
    OpenOrFail();
    // Filled with non-zero values, so the zeros expected below must come from the call.
    COMMTIMEOUTS timeouts{1, 2, 3, 4, 5};
    ASSERT_TRUE(GetCommTimeouts(handle_, &timeouts));
    EXPECT_EQ(timeouts, (COMMTIMEOUTS{0, 0, 0, 0, 0}));
    // Five different values, so two swapped members would show, and MAXDWORD shows that the full
    // width is kept.
    COMMTIMEOUTS wanted{100, 3, 10000, MAXDWORD, 7};
    ASSERT_TRUE(SetCommTimeouts(handle_, &wanted));
    ASSERT_TRUE(GetCommTimeouts(handle_, &timeouts));
    EXPECT_EQ(timeouts, wanted);
}

TEST_F(CommState, AnotherHandleStartsFromTheDeviceNotFromTheLastRecord) {
    OpenOrFail();
    DCB dcb = ReadState(handle_);
    dcb.BaudRate = 4800;
    dcb.XonLim = 5;
    ASSERT_TRUE(SetCommState(handle_, &dcb));
    ASSERT_TRUE(CloseHandle(handle_));
    OpenOrFail();
    const DCB again = ReadState(handle_);
    EXPECT_EQ(again.BaudRate, 4800u);  // the device keeps its rate
    EXPECT_NE(again.XonLim, 5);        // the record was the closed handle's own
}

}  // namespace
}  // namespace posbench::comm::testing
