#pragma once
// The line settings of a serial port: the three enumerations the callers pass, the
// edits that opening a port makes to the line configuration it read, and the words the
// configuration boxes show for the configuration's codes.
#include "platform/comm/comm.h"

// Parity and StopBits values are the DCB codes, so they pass into the line
// configuration unchanged. The underlying types are fixed so that a caller's
// out-of-range value survives the conversion and can be recognised.
enum Parity : int {
    NoParity = 0,
    OddParity = 1,
    EvenParity = 2,
    MarkParity = 3,
    SpaceParity = 4,
};

enum StopBits : int {
    OneStopBit = 0,
    OnePointFiveStopBits = 1,
    TwoStopBits = 2,
};

enum FlowControl : int {
    NoFlowControl = 0,
    CtsRtsFlowControl = 1,
    CtsDtrFlowControl = 2,
    DsrRtsFlowControl = 3,
    DsrDtrFlowControl = 4,
    XonXoffFlowControl = 5,
};

namespace posbench::serial {

// Sets the rate, byte size, and the parity and stop bits when their codes are known;
// DSR sensitivity off; the flow-control members by the chosen handshake. Nothing else
// is touched.
void ApplyLineSettings(DCB& dcb, DWORD baudRate, Parity parity, BYTE dataBits, StopBits stopBits,
                       FlowControl flowControl);

// None, Odd, Even, Mark, Space; "Not Defined" for any other code.
const char* ParityName(BYTE parity);
// "1 stop bit", "1.5 stop bit", "2 stop bit"; "Not Defined" for any other code.
const char* StopBitsName(BYTE stopBits);

}  // namespace posbench::serial
