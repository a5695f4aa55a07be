// WriteFile (rules in platform/comm/comm.h): non-blocking writes while the driver takes
// bytes, poll with the handle's timerfd at the deadline while it does not, then a wait
// for the output queue to empty (output_drain.h). A raw TCP printer's socket goes the
// same way, its send queue standing for the output queue; a network serial port writes
// through its session.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/deadline_wait.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/output_drain.h"
#include "platform/comm/posix/raw_tcp_port.h"
#include "platform/comm/posix/rfc2217_port.h"

namespace {

using posbench::comm::CommHandle;

// A socket whose printer has gone must fail with EPIPE, not raise SIGPIPE.
ssize_t Put(const CommHandle& record, const BYTE* bytes, DWORD count) {
    if (record.rawTcp) return ::send(record.fd, bytes, count, MSG_NOSIGNAL);
    return ::write(record.fd, bytes, count);
}

BOOL Fail(const CommHandle& record, int error) {
    if (record.rawTcp) {
        posbench::comm::SetLastErrorFromNetworkErrno(error);
    } else {
        posbench::comm::SetLastErrorFromErrno(error);
    }
    return FALSE;
}

// What the other end hanging up reads as: a local line's peer gone, a dropped connection.
int HangUpError(const CommHandle& record) {
    return record.rawTcp ? ECONNRESET : EIO;
}

}  // namespace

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
    // Sending after the printer closed would reach nobody, yet the first send succeeds.
    if (record->rawTcp && posbench::comm::RawTcpPeerGone(record->fd)) {
        return Fail(*record, HangUpError(*record));
    }
    while (done < count) {
        const ssize_t n = Put(*record, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return Fail(*record, errno);
        switch (posbench::comm::WaitForDevice(record->fd, POLLOUT, record->timer, deadline)) {
            case posbench::comm::WaitResult::kReady:
                break;
            case posbench::comm::WaitResult::kHungUp:
                return Fail(*record, HangUpError(*record));
            case posbench::comm::WaitResult::kDeadline:
                done = posbench::comm::BytesSent(record->fd, done);
                posbench::comm::SetLastErrorWithErrno(ERROR_SEM_TIMEOUT, ETIMEDOUT);
                return FALSE;
            case posbench::comm::WaitResult::kFailed:
                return Fail(*record, errno);
        }
    }
    if (posbench::comm::WaitUntilSent(record->fd, record->timer, deadline, &done)) return TRUE;
    // The wait reports a hang-up as a local line's.
    if (record->rawTcp && GetLastError() == ERROR_IO_DEVICE) return Fail(*record, ECONNRESET);
    return FALSE;
}
