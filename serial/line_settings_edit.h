#pragma once
// The edits that opening a port makes to the line configuration it read: the rate, byte
// size, and the parity and stop bits when their codes are known; DSR sensitivity off;
// the flow-control members by the chosen handshake. Nothing else is touched.
#include "platform/comm/comm.h"
#include "serial/line_settings.h"

void ApplyLineSettings(DCB& dcb, DWORD baudRate, Parity parity, BYTE dataBits, StopBits stopBits,
                       FlowControl flowControl);
