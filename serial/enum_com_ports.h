#pragma once
// Finds the COM port numbers of the machine: from the device-name list where the
// system keeps one, else by trying to open COM1 to COM255. The caller's list is
// emptied first; the numbers come in the order found, unsorted. The system is asked
// through CurrentComPortCalls().
#include "platform/base/uint_array.h"
#include "serial/com_port_platform.h"

void EnumComPorts(CUIntArray& ports);
