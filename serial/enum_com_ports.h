#pragma once
// Finds the COM port numbers of the machine: from the device-name list where the
// system keeps one, else by trying to open COM1 to COM255. The caller's list is
// emptied first; the numbers come in the order found, unsorted. The system is asked
// through CurrentComPortCalls().
#include "platform/base/uint_array.h"
#include "serial/com_port_platform.h"

void EnumComPorts(CUIntArray& ports);

namespace posbench::serial {

// The number after "COM" in a device name, read as atoi reads it: optional leading white
// space and sign, then digits up to the first other character; 0 without digits. A number
// beyond the range of int stops at its limit instead of overflowing.
int DecimalPrefix(const char* text);

}  // namespace posbench::serial
