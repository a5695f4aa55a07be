// WriteFile (rules in platform/comm/comm.h): the deadline comes from the handle's write
// time-outs; the handle's transport writes until its bytes have left or the deadline
// passes (descriptor_transport.h for a local line).
#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/deadline_wait.h"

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
    return record->transport->Write(*record, bytes, count, deadline, &done);
}
