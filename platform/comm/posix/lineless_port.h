#pragma once
// The line calls of a port with no serial line behind it (a network printer, a
// printer-class device): settings are only recorded, modem lines are not there to set.
#include "platform/comm/comm.h"

namespace posbench::comm {

struct CommHandle;

// With no line to read back, a fresh port reports the settings of a fresh serial port.
void RecordFreshLine(CommHandle& handle);

BOOL GetRecordedLine(const CommHandle& handle, DCB* dcb);
// Records dcb when it makes sense as a serial line's settings; nothing is sent.
BOOL RecordLine(CommHandle& handle, const DCB& dcb);
// Any known code succeeds and does nothing.
BOOL EscapeWithoutLines(DWORD function);

}  // namespace posbench::comm
