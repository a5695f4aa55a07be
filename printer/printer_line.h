#pragma once
// The printer tool's line: 115200 baud, 8 data bits, no parity, one stop bit, RTS/CTS
// handshake, and write time-outs that end a write a printer that is off never takes.
// The printer link and posbench-devices check both open printers with these.
#include "platform/comm/comm.h"

namespace posbench::printer {

// Sets rate, framing and the RTS/CTS handshake (DSR flow, DSR sensitivity and XON/XOFF
// off); nothing else is touched.
void ApplyPrinterLine(DCB& dcb);

// A printer that is switched off holds CTS low; without a write time-out a write would
// then block the window for good. The longest block the tool sends (413 bytes) takes
// 36 ms at 115200 baud; 1 ms a byte plus 3 s leaves room for a printer that is briefly
// busy while still ending a hopeless write.
inline constexpr DWORD kWriteTimeoutPerByteMs = 1;
inline constexpr DWORD kWriteTimeoutConstantMs = 3000;

}  // namespace posbench::printer
