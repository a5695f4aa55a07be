// WriteFile (rules in platform/comm/comm.h): non-blocking writes while the driver takes
// bytes, poll with the handle's timerfd at the deadline while it does not, then a wait
// for the output queue to empty (output_drain.h). A network port writes through its
// session.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/deadline_wait.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/output_drain.h"
#include "platform/comm/posix/rfc2217_port.h"

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* written, void* overlapped) {
    DWORD ignored = 0;
    DWORD& done = written ? *written : ignored;
    done = 0;
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    if (overlapped != nullptr || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!record->canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const COMMTIMEOUTS t = record->timeouts;
    int64_t deadline = posbench::comm::kNoDeadline;
    if (t.WriteTotalTimeoutMultiplier != 0 || t.WriteTotalTimeoutConstant != 0) {
        deadline = posbench::comm::DeadlineAfter(
            posbench::comm::MonotonicNow(),
            uint64_t{t.WriteTotalTimeoutMultiplier} * count + t.WriteTotalTimeoutConstant);
    }
    const auto* bytes = static_cast<const BYTE*>(buffer);
    if (record->network)
        return posbench::comm::WriteNetworkPort(*record, bytes, count, deadline, &done);
    while (done < count) {
        const ssize_t n = ::write(record->fd, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            posbench::comm::SetLastErrorFromErrno(errno);
            return FALSE;
        }
        switch (posbench::comm::WaitForDevice(record->fd, POLLOUT, record->timer, deadline)) {
            case posbench::comm::WaitResult::kReady:
                break;
            case posbench::comm::WaitResult::kHungUp:
                posbench::comm::SetLastErrorFromErrno(EIO);
                return FALSE;
            case posbench::comm::WaitResult::kDeadline:
                done = posbench::comm::BytesSent(record->fd, done);
                posbench::comm::SetLastErrorWithErrno(ERROR_SEM_TIMEOUT, ETIMEDOUT);
                return FALSE;
            case posbench::comm::WaitResult::kFailed:
                posbench::comm::SetLastErrorFromErrno(errno);
                return FALSE;
        }
    }
    return posbench::comm::WaitUntilSent(record->fd, record->timer, deadline, &done) ? TRUE : FALSE;
}
