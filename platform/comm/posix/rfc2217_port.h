#pragma once
// A network serial port behind a HANDLE: the parts of CreateFileA, ReadFile, WriteFile,
// the line configuration and the modem-line calls for a namespace entry
// "rfc2217://HOST:PORT" (rules in platform/comm/comm.h). ReadFile and WriteFile run
// their own time-out engine and ask here only for the bytes.
#include <cstdint>
#include <string>

#include "platform/comm/comm.h"
#include "platform/comm/posix/deadline_wait.h"
#include "platform/comm/posix/rfc2217_session.h"

namespace posbench::comm {

struct CommHandle;

// Bounds of the steps that wait for the server after connecting (kConnectMilliseconds,
// network_connect.h), in milliseconds.
constexpr uint64_t kNegotiateMilliseconds = 2000;  // the server's consent to the option
constexpr uint64_t kAnswerMilliseconds = 2000;     // answers to line settings

// A network port opened by this process: a second open of the same target is refused,
// as a held device is.
class NetworkPort {
  public:
    NetworkPort(std::string target, int fd) : m_target(std::move(target)), m_session(fd) {}
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;
    ~NetworkPort();
    static bool Claim(const std::string& target);
    static void Release(const std::string& target);
    Rfc2217Session& Session() { return m_session; }

  private:
    std::string m_target;
    Rfc2217Session m_session;
};

// Connects record to target and negotiates; record.record holds the initial DCB
// members. False with the last error set (the system's text for a refused or lost
// connection, a time-out, a server without the option).
bool OpenNetworkPort(CommHandle& record, const std::string& target);

// ReadFile's source of bytes: what was received and what the socket holds now.
Drain DrainNetworkPort(CommHandle& record, BYTE* buffer, DWORD count, DWORD* got);

// WriteFile until deadline; bytes are held back while the server reports CTS low and
// the line uses the RTS/CTS handshake.
BOOL WriteNetworkPort(CommHandle& record, const BYTE* bytes, DWORD count, int64_t deadline,
                      DWORD* done);

BOOL GetNetworkPortState(CommHandle& record, DCB* dcb);
// Sends every setting and compares the acknowledgements with what was asked.
BOOL SetNetworkPortState(CommHandle& record, const DCB& dcb);
// Modem lines and break; sent without waiting for an answer.
BOOL EscapeNetworkPort(CommHandle& record, DWORD function);
// Sends what is still queued, as far as the socket takes it at once.
void CloseNetworkPort(CommHandle& record);

}  // namespace posbench::comm
