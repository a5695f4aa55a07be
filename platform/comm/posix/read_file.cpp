// ReadFile (rules in platform/comm/comm.h): the descriptor is drained without blocking,
// then poll waits for more bytes together with the handle's timerfd, armed at the
// earlier of the total and the interval deadline as an absolute CLOCK_MONOTONIC instant.
// VMIN/VTIME cannot express the rules and end late, so the line stays at VMIN 1, VTIME 0
// and is read non-blocking. The bytes come from the handle's transport.
#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/deadline_wait.h"
#include "platform/comm/posix/last_error.h"

namespace {

using posbench::comm::CommHandle;
using posbench::comm::DeadlineAfter;
using posbench::comm::Drain;
using posbench::comm::kNoDeadline;
using posbench::comm::MonotonicNow;
using posbench::comm::WaitResult;

// The bytes the handle's port holds now.
Drain DrainHandle(CommHandle& record, BYTE* buffer, DWORD count, DWORD* got) {
    return record.transport->Take(record, buffer, count, got);
}

}  // namespace

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* read, void* overlapped) {
    DWORD ignored = 0;
    DWORD& got = read ? *read : ignored;
    got = 0;
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    if (overlapped != nullptr || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!record->canRead) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (count == 0) return TRUE;

    const COMMTIMEOUTS t = record->timeouts;
    const bool atOnce = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                        t.ReadTotalTimeoutConstant == 0;
    const bool firstBytes = t.ReadIntervalTimeout == MAXDWORD &&
                            t.ReadTotalTimeoutMultiplier == MAXDWORD &&
                            t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < MAXDWORD;
    // MAXDWORD outside the two forms above means no interval at all.
    const bool interval = t.ReadIntervalTimeout > 0 && t.ReadIntervalTimeout < MAXDWORD;

    const int64_t start = MonotonicNow();
    int64_t total = kNoDeadline;
    if (firstBytes) {
        total = DeadlineAfter(start, t.ReadTotalTimeoutConstant);
    } else if (!atOnce && (t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0)) {
        total = DeadlineAfter(
            start, uint64_t{t.ReadTotalTimeoutMultiplier} * count + t.ReadTotalTimeoutConstant);
    }
    int64_t intervalEnd = kNoDeadline;
    auto* bytes = static_cast<BYTE*>(buffer);

    for (;;) {
        const DWORD before = got;
        const Drain drained = DrainHandle(*record, bytes, count, &got);
        if (drained == Drain::kFull || drained == Drain::kHungUp) return TRUE;
        if (drained == Drain::kFailed) return FALSE;
        if (atOnce || (firstBytes && got > 0)) return TRUE;
        if (interval && got > before) {
            intervalEnd = DeadlineAfter(MonotonicNow(), t.ReadIntervalTimeout);
        }
        switch (posbench::comm::WaitForDevice(record->fd, POLLIN, record->timer,
                                              std::min(total, intervalEnd))) {
            case WaitResult::kReady:
                break;
            case WaitResult::kHungUp:
            case WaitResult::kDeadline:
                // Bytes that came in just as the time ran out or the end came are still
                // taken; a device that went away fails the read.
                return DrainHandle(*record, bytes, count, &got) == Drain::kFailed ? FALSE : TRUE;
            case WaitResult::kFailed:
                posbench::comm::SetLastErrorFromErrno(errno);
                return FALSE;
        }
    }
}
