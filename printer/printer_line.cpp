/*
 * Edits the caller's DCB in memory only; the line itself changes once the caller hands the DCB to
 * SetCommState.
 */
#include "printer/printer_line.h"

namespace posbench::printer {

void ApplyPrinterLine(DCB& dcb) {
    dcb.BaudRate = 115200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fOutxCtsFlow = 1;
    dcb.fOutxDsrFlow = 0;
    dcb.fDsrSensitivity = 0;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
}

}  // namespace posbench::printer
