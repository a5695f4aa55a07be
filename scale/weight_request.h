#pragma once
// The NCI weight request as the scale tool makes it, on any open serial port: assert DTR
// and RTS, set the reply's read time-outs, send "W" CR one byte at a time, read one block
// of up to 16 bytes. The scale link and posbench-devices check both make it through these.
#include "platform/base/win_types.h"

class CSerialPort;

namespace posbench::scale {

inline constexpr char kWeightCommand[] = "W\r";
inline constexpr DWORD kReplyReadBytes = 16;
// The reply's read time-outs: the read ends 100 ms after the latest byte, and at the
// latest 3 x 16 + 10000 ms after it began.
inline constexpr DWORD kReplyIntervalMs = 100;
inline constexpr DWORD kReplyPerByteMs = 3;
inline constexpr DWORD kReplyConstantMs = 10000;

// The line an NCI scale keeps unless it was set otherwise: 9600 baud, 7 data bits, even
// parity, one stop bit.
inline constexpr DWORD kScaleLineBaud = 9600;
inline constexpr BYTE kScaleLineDataBits = 7;
inline constexpr BYTE kScaleLineParity = 2;    // even
inline constexpr BYTE kScaleLineStopBits = 0;  // one

// Asserts DTR, then RTS, and sets the reply's read time-outs, keeping the write members
// as the port reports them. Results are ignored: the request goes on regardless.
void PrepareWeightRequest(CSerialPort& port);

// Writes one byte, up to 1000 times back to back until one write takes it.
BOOL WriteRequestByte(CSerialPort& port, BYTE b);

// One read of at most kReplyReadBytes into reply; the bytes read.
DWORD ReadWeightReply(CSerialPort& port, BYTE* reply);

}  // namespace posbench::scale
