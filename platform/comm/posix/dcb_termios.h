#pragma once
// The line configuration (DCB) as the kernel's termios2 holds it, and back. No device is
// touched here. termios2 carries any rate (BOTHER); the members it cannot hold (the
// modem-line modes, the XON/XOFF limits, the special characters other than XON and
// XOFF, the binary and abort flags) come from and go to the handle's own record.
#include <asm/termbits.h>

#include "platform/comm/comm.h"

namespace posbench::comm {

// The bits per second that settings hold (the output rate).
DWORD BaudRateOf(const termios2& settings);

// settings with its rate set to baud (a B constant when one fits, else BOTHER) for both
// directions.
void SetBaudRate(termios2& settings, DWORD baud);

// settings in raw mode, as a serial port is always used here: no echo, no line editing,
// no signals, no output processing, no input translation, receiver on, modem status
// lines ignored. The framing, rate and flow control stay as they were.
termios2 RawMode(const termios2& settings);

// current changed to hold dcb, in raw mode. False, with the error code, when the line
// cannot hold dcb: a rate of 0, a byte size outside 5..8, a parity or stop-bit code out
// of range, 1.5 stop bits with other than 5 data bits or 2 with 5 (ERROR_INVALID_PARAMETER);
// DSR flow or sensitivity, DTR handshake, RTS toggle (ERROR_NOT_SUPPORTED, Linux has
// none of them). The CTS/RTS handshake is one termios flag (CRTSCTS) and is set only when
// both fOutxCtsFlow and fRtsControl = RTS_CONTROL_HANDSHAKE ask for it; either half alone
// leaves hardware flow control off, and the line then reads back without it.
bool DcbToTermios(const DCB& dcb, const termios2& current, termios2* out, DWORD* error);

// Whether some serial line could hold dcb: false, with the code, for what DcbToTermios
// refuses whatever the line. For ports whose line is not a local termios one.
bool IsPossibleLine(const DCB& dcb, DWORD* error);

// The DCB that settings and the handle's record describe together.
DCB DcbFromTermios(const termios2& settings, const DCB& record);

// Whether held is what wanted asked for: every flag, the control characters in use, and
// a rate within 3% of the one asked. A pseudo-terminal carries no framing and always
// holds 8 data bits without parity, so with framingForced those bits are not compared.
// Gives the code to report when they differ.
bool DeviceTookSettings(const termios2& wanted, const termios2& held, bool framingForced,
                        DWORD* error);

}  // namespace posbench::comm
