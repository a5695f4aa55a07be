#pragma once
// A receipt printer on the network that takes ESC/POS raw (port 9100 style) behind a
// HANDLE, for a namespace entry "tcp://HOST:PORT" (rules in platform/comm/comm.h). There
// is no line behind the socket: settings are only recorded and modem lines are not
// there to set. Reads and writes use the socket as a local line's descriptor, with the
// same time-out engine; the socket's send queue (bytes the printer has not acknowledged)
// stands for a UART's output queue, so a printer that stops reading, whose receive
// window fills, runs the write into its time-out.
#include <string>

namespace posbench::comm {

struct CommHandle;

// Connects handle to target within kConnectMilliseconds (network_connect.h);
// handle.record holds the initial DCB members. False with the last error set (the
// system's text for a refused or unreachable printer, a time-out, a target this process
// holds already).
bool OpenRawTcpPort(CommHandle& handle, const std::string& target);

}  // namespace posbench::comm
