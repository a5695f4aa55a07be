#pragma once
// Line settings of a serial port. Parity and StopBits values are the DCB codes, so they
// pass into the line configuration unchanged. The underlying types are fixed so that a
// caller's out-of-range value survives the conversion and can be recognised.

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
