/*
 * Edits a line configuration in place, with one switch case per handshake. It works on the DCB
 * alone and reports no result, so the caller supplies the current configuration and hands the
 * edited one to the port.
 */
#include "serial/line_settings_edit.h"

namespace {

// The cases clear the output checks and XON/XOFF flags they do not use, so nothing remains of an
// earlier handshake there. The DTR and RTS modes are different: a case sets just the line it uses
// for handshake and leaves the other as read.
void ApplyFlowControl(DCB& dcb, FlowControl flowControl) {
    switch (flowControl) {
        case NoFlowControl:
            dcb.fOutxCtsFlow = 0;
            dcb.fOutxDsrFlow = 0;
            dcb.fOutX = 0;
            dcb.fInX = 0;
            break;
        case CtsRtsFlowControl:
            dcb.fOutxCtsFlow = 1;
            dcb.fOutxDsrFlow = 0;
            dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
            dcb.fOutX = 0;
            dcb.fInX = 0;
            break;
        case CtsDtrFlowControl:
            dcb.fOutxCtsFlow = 1;
            dcb.fOutxDsrFlow = 0;
            dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
            dcb.fOutX = 0;
            dcb.fInX = 0;
            break;
        case DsrRtsFlowControl:
            dcb.fOutxCtsFlow = 0;
            dcb.fOutxDsrFlow = 1;
            dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
            dcb.fOutX = 0;
            dcb.fInX = 0;
            break;
        case DsrDtrFlowControl:
            dcb.fOutxCtsFlow = 0;
            dcb.fOutxDsrFlow = 1;
            dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
            dcb.fOutX = 0;
            dcb.fInX = 0;
            break;
        // Software handshake leaves both DTR and RTS modes untouched.
        case XonXoffFlowControl:
            dcb.fOutxCtsFlow = 0;
            dcb.fOutxDsrFlow = 0;
            dcb.fOutX = 1;
            dcb.fInX = 1;
            dcb.XonChar = 0x11;
            dcb.XoffChar = 0x13;
            dcb.XonLim = 100;
            dcb.XoffLim = 100;
            break;
        default:
            break;
    }
}

}  // namespace

void ApplyLineSettings(DCB& dcb, DWORD baudRate, Parity parity, BYTE dataBits, StopBits stopBits,
                       FlowControl flowControl) {
    dcb.BaudRate = baudRate;
    // The test comes before narrowing to a byte: 256 would otherwise become 0 and pass for no
    // parity.
    if (parity >= NoParity && parity <= SpaceParity) dcb.Parity = static_cast<BYTE>(parity);
    dcb.ByteSize = dataBits;
    if (stopBits >= OneStopBit && stopBits <= TwoStopBits)
        dcb.StopBits = static_cast<BYTE>(stopBits);
    dcb.fDsrSensitivity = 0;
    ApplyFlowControl(dcb, flowControl);
}
