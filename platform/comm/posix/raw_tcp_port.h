#pragma once
// A receipt printer on the network that takes ESC/POS raw (port 9100 style) behind a
// HANDLE: the parts of CreateFileA, WriteFile, the line configuration and the modem-line
// calls for a namespace entry "tcp://HOST:PORT" (rules in platform/comm/comm.h). There
// is no line behind the socket: settings are only recorded and modem lines are not
// there to set. Reads and writes use the socket as a local line's descriptor, with the
// same time-out engine; the socket's send queue (bytes the printer has not acknowledged)
// stands for a UART's output queue, so a printer that stops reading, whose receive
// window fills, runs the write into its time-out.
#include <string>

#include "platform/comm/comm.h"

namespace posbench::comm {

struct CommHandle;

// The printer's target, held by this process while the port is open: a second open of
// the same target here is refused, as a held device is.
class RawTcpPort {
  public:
    explicit RawTcpPort(std::string target) : m_target(std::move(target)) {}
    RawTcpPort(const RawTcpPort&) = delete;
    RawTcpPort& operator=(const RawTcpPort&) = delete;
    ~RawTcpPort();

  private:
    std::string m_target;
};

// Connects record to target within kConnectMilliseconds (network_connect.h); record.record
// holds the initial DCB members. False with the last error set (the system's text for a
// refused or unreachable printer, a time-out).
bool OpenRawTcpPort(CommHandle& record, const std::string& target);

// True once the printer has closed its end or reset the connection.
bool RawTcpPeerGone(int fd);

BOOL GetRawTcpPortState(const CommHandle& record, DCB* dcb);
// Records dcb when it makes sense as a serial line's settings; nothing is sent.
BOOL SetRawTcpPortState(CommHandle& record, const DCB& dcb);
// Any known code succeeds and does nothing: there are no modem lines.
BOOL EscapeRawTcpPort(DWORD function);

}  // namespace posbench::comm
