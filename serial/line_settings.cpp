/*
 * Edits a line configuration in place and names its codes. ApplyLineSettings writes the basic
 * members, then lets a table row decide the handshake members, where a marker value leaves a
 * member as the caller read it. The caller therefore has to pass a filled DCB and apply the result
 * to the port itself.
 */
#include "serial/line_settings.h"

namespace posbench::serial {
namespace {

// The handshake members each flow control sets; kAsRead keeps the member as it was read.
constexpr int kAsRead = -1;
struct FlowMembers {
    int outxCtsFlow, outxDsrFlow, dtrControl, rtsControl, outX, inX;
};
// Indexed by the FlowControl value, so the rows must stay in the enumeration's order: value 3
// picks the DsrRtsFlowControl row.
constexpr FlowMembers kFlowMembers[] = {
    {0, 0, kAsRead, kAsRead, 0, 0},                // NoFlowControl
    {1, 0, kAsRead, RTS_CONTROL_HANDSHAKE, 0, 0},  // CtsRtsFlowControl
    {1, 0, DTR_CONTROL_HANDSHAKE, kAsRead, 0, 0},  // CtsDtrFlowControl
    {0, 1, kAsRead, RTS_CONTROL_HANDSHAKE, 0, 0},  // DsrRtsFlowControl
    {0, 1, DTR_CONTROL_HANDSHAKE, kAsRead, 0, 0},  // DsrDtrFlowControl
    {0, 0, kAsRead, kAsRead, 1, 1},                // XonXoffFlowControl
};

// The marker -1 is tested before the conversion, as it would otherwise be stored as a large
// unsigned number.
void Set(DWORD& member, int value) {
    if (value != kAsRead) member = static_cast<DWORD>(value);
}

void ApplyFlowControl(DCB& dcb, FlowControl flowControl) {
    // Guards the table index; an unknown handshake leaves the handshake members as they were read.
    if (flowControl < NoFlowControl || flowControl > XonXoffFlowControl) return;
    const FlowMembers& members = kFlowMembers[flowControl];
    Set(dcb.fOutxCtsFlow, members.outxCtsFlow);
    Set(dcb.fOutxDsrFlow, members.outxDsrFlow);
    Set(dcb.fDtrControl, members.dtrControl);
    Set(dcb.fRtsControl, members.rtsControl);
    Set(dcb.fOutX, members.outX);
    Set(dcb.fInX, members.inX);
    // The characters and limits matter just for software handshake, so the other choices leave
    // them alone.
    if (flowControl == XonXoffFlowControl) {
        dcb.XonChar = 0x11;   // DC1
        dcb.XoffChar = 0x13;  // DC3
        dcb.XonLim = 100;
        dcb.XoffLim = 100;
    }
}

}  // namespace

void ApplyLineSettings(DCB& dcb, DWORD baudRate, Parity parity, BYTE dataBits, StopBits stopBits,
                       FlowControl flowControl) {
    dcb.BaudRate = baudRate;
    // A code outside the range, such as 5, keeps the parity the port already had instead of
    // failing.
    if (parity >= NoParity && parity <= SpaceParity) dcb.Parity = static_cast<BYTE>(parity);
    dcb.ByteSize = dataBits;
    if (stopBits >= OneStopBit && stopBits <= TwoStopBits)
        dcb.StopBits = static_cast<BYTE>(stopBits);
    dcb.fDsrSensitivity = 0;
    ApplyFlowControl(dcb, flowControl);
}

const char* ParityName(BYTE parity) {
    switch (parity) {
        case NOPARITY:
            return "None";
        case ODDPARITY:
            return "Odd";
        case EVENPARITY:
            return "Even";
        case MARKPARITY:
            return "Mark";
        case SPACEPARITY:
            return "Space";
        default:
            return "Not Defined";
    }
}

const char* StopBitsName(BYTE stopBits) {
    switch (stopBits) {
        case ONESTOPBIT:
            return "1 stop bit";
        case ONE5STOPBITS:
            return "1.5 stop bit";
        case TWOSTOPBITS:
            return "2 stop bit";
        default:
            return "Not Defined";
    }
}

}  // namespace posbench::serial
