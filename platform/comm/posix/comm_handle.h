#pragma once
// What a HANDLE from CreateFileA stands for: our own record of one open device. Handle
// values are never reused, so a closed handle stays invalid.
#include <memory>

#include "platform/comm/comm.h"
#include "platform/comm/posix/uucp_lock.h"

namespace posbench::comm {

class NetworkPort;
class RawTcpPort;

struct CommHandle {
    int fd = -1;
    int timer = -1;  // a CLOCK_MONOTONIC timerfd for the transfer deadlines
    bool canRead = false;
    bool canWrite = false;
    bool exclusive = false;       // TIOCEXCL was set through this handle
    bool pseudoTerminal = false;  // framing is forced to 8 data bits, no parity
    DCB record;                   // the DCB members termios cannot hold
    COMMTIMEOUTS timeouts;
    UucpLock uucpLock;                     // empty where no lock file could be made
    std::shared_ptr<NetworkPort> network;  // set when fd is a network serial port's socket
    std::shared_ptr<RawTcpPort> rawTcp;    // set when fd is a raw TCP printer's socket

    CommHandle() = default;
    CommHandle(const CommHandle&) = delete;
    CommHandle& operator=(const CommHandle&) = delete;
    // Releases the locks, the exclusive mode and the descriptors.
    ~CommHandle();
};

HANDLE AddCommHandle(std::shared_ptr<CommHandle> record);

// The record of an open handle, or null with ERROR_INVALID_HANDLE as the last error.
std::shared_ptr<CommHandle> FindCommHandle(HANDLE handle);

// Removes the handle and gives its record, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<CommHandle> TakeCommHandle(HANDLE handle);

}  // namespace posbench::comm
