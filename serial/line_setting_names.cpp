/*
 * Translates line-configuration codes into fixed words. The results are string literals, so
 * callers must neither free nor change them.
 */
#include "serial/line_setting_names.h"

#include "platform/comm/comm.h"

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

// The code is not the number of stop bits: 0 means one, 1 means one and a half, 2 means two.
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
