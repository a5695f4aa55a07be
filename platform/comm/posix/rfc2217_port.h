#pragma once
// A network serial port behind a HANDLE, for a namespace entry "rfc2217://HOST:PORT"
// (rules in platform/comm/comm.h). Its bytes and line settings go through a Telnet
// COM-PORT session (rfc2217_session.h) on the handle's socket; ReadFile and WriteFile
// run the same time-out engine as for a local line.
#include <cstdint>
#include <string>

namespace posbench::comm {

struct CommHandle;

// Bounds of the steps that wait for the server after connecting (kConnectMilliseconds,
// network_connect.h), in milliseconds.
constexpr uint64_t kNegotiateMilliseconds = 2000;  // the server's consent to the option
constexpr uint64_t kAnswerMilliseconds = 2000;     // answers to line settings

// Connects handle to target and negotiates; handle.record holds the initial DCB
// members. False with the last error set (the system's text for a refused or lost
// connection, a time-out, a server without the option, a target this process holds
// already).
bool OpenNetworkPort(CommHandle& handle, const std::string& target);

}  // namespace posbench::comm
