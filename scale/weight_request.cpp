/*
 * Provides the steps of one weight request, which the caller runs in order on an open port:
 * prepare, write the command's bytes, read.
 */
#include "scale/weight_request.h"

#include "serial/serial_port.h"

namespace posbench::scale {
namespace {
constexpr int kWriteAttempts = 1000;
}

void PrepareWeightRequest(CSerialPort& port) {
    port.SetDTR();
    port.SetRTS();
    COMMTIMEOUTS timeouts;
    // Setting time-outs replaces the whole structure, so the current values are read first and
    // three members changed.
    port.GetTimeouts(timeouts);
    timeouts.ReadIntervalTimeout = kReplyIntervalMs;
    timeouts.ReadTotalTimeoutMultiplier = kReplyPerByteMs;
    timeouts.ReadTotalTimeoutConstant = kReplyConstantMs;
    port.SetTimeouts(timeouts);
}

BOOL WriteRequestByte(CSerialPort& port, BYTE b) {
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        if (port.Write(&b, 1) == 1) return TRUE;
    }
    return FALSE;
}

// The reply buffer must hold at least 16 bytes.
DWORD ReadWeightReply(CSerialPort& port, BYTE* reply) {
    return port.Read(reply, kReplyReadBytes);
}

}  // namespace posbench::scale
