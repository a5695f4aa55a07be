// GetCommTimeouts and SetCommTimeouts: the time-out record of a handle.
#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"

BOOL GetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) {
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    if (timeouts == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *timeouts = record->timeouts;
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) {
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    if (timeouts == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    record->timeouts = *timeouts;
    return TRUE;
}
