#pragma once
// The records the serial calls fill in and read: the line configuration (DCB), the
// time-out record (COMMTIMEOUTS) and the system's version record. They live in a
// namespace of their own so that the Windows sources can convert them to the system's
// records of the same names; platform/comm/comm.h gives them their usual names. Plain
// fixed-size types, as the system's DWORD, WORD and BYTE are another type there.
#include <cstdint>

namespace posbench::comm {

// The line configuration of a serial device. The one-bit and two-bit flags are kept
// as whole members; only their low bits are meaningful. The reserved members
// (fDummy2, the 17 bits after the flags, wReserved and wReserved1) mean nothing to the
// logic; they are carried so that a record read from the system goes back to it as it
// was read.
struct DCB {
    uint32_t DCBlength = sizeof(DCB);
    uint32_t BaudRate = 0;
    uint32_t fBinary = 0;
    uint32_t fParity = 0;
    uint32_t fOutxCtsFlow = 0;
    uint32_t fOutxDsrFlow = 0;
    uint32_t fDtrControl = 0;
    uint32_t fDsrSensitivity = 0;
    uint32_t fTXContinueOnXoff = 0;
    uint32_t fOutX = 0;
    uint32_t fInX = 0;
    uint32_t fErrorChar = 0;
    uint32_t fNull = 0;
    uint32_t fRtsControl = 0;
    uint32_t fAbortOnError = 0;
    uint32_t fDummy2 = 0;
    uint16_t wReserved = 0;
    uint16_t XonLim = 0;
    uint16_t XoffLim = 0;
    uint8_t ByteSize = 0;
    uint8_t Parity = 0;
    uint8_t StopBits = 0;
    char XonChar = 0;
    char XoffChar = 0;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    uint16_t wReserved1 = 0;
    bool operator==(const DCB&) const = default;
};

// Read and write time-outs, in milliseconds.
struct COMMTIMEOUTS {
    uint32_t ReadIntervalTimeout = 0;
    uint32_t ReadTotalTimeoutMultiplier = 0;
    uint32_t ReadTotalTimeoutConstant = 0;
    uint32_t WriteTotalTimeoutMultiplier = 0;
    uint32_t WriteTotalTimeoutConstant = 0;
    bool operator==(const COMMTIMEOUTS&) const = default;
};

struct OSVERSIONINFOA {
    uint32_t dwOSVersionInfoSize = 0;
    uint32_t dwMajorVersion = 0;
    uint32_t dwMinorVersion = 0;
    uint32_t dwBuildNumber = 0;
    uint32_t dwPlatformId = 0;
    char szCSDVersion[128] = {};
};

}  // namespace posbench::comm
