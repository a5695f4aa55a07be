#include "printer/line_settings_report.h"

#include <cstdio>

namespace posbench::printer {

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

std::string FormatLineSettingsReport(const DCB& dcb) {
    char text[160];
    std::snprintf(text, sizeof text, "Baud Rate: %d\nBits: %d\nParity: %s\nStopBits: %s",
                  static_cast<int>(dcb.BaudRate), static_cast<int>(dcb.ByteSize),
                  ParityName(dcb.Parity), StopBitsName(dcb.StopBits));
    return text;
}

}  // namespace posbench::printer
