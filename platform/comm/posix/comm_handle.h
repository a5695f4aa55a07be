#pragma once
// What a HANDLE from CreateFileA stands for: our own record of one open device. Handle
// values are never reused, so a closed handle stays invalid.
#include <memory>

#include "platform/comm/comm.h"
#include "platform/comm/posix/transport.h"

namespace posbench::comm {

struct CommHandle {
    int fd = -1;
    int timer = -1;  // a CLOCK_MONOTONIC timerfd for the transfer deadlines
    bool canRead = false;
    bool canWrite = false;
    DCB record;  // the DCB members the port cannot hold
    COMMTIMEOUTS timeouts;
    std::unique_ptr<Transport> transport;  // set by the kind of port's Open... function

    CommHandle() = default;
    CommHandle(const CommHandle&) = delete;
    CommHandle& operator=(const CommHandle&) = delete;
    // Lets the transport drop and release what it holds, then closes the descriptors.
    ~CommHandle();
};

HANDLE AddCommHandle(std::shared_ptr<CommHandle> record);

// The record of an open handle, or null with ERROR_INVALID_HANDLE as the last error.
std::shared_ptr<CommHandle> FindCommHandle(HANDLE handle);

// Removes the handle and gives its record, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<CommHandle> TakeCommHandle(HANDLE handle);

}  // namespace posbench::comm
