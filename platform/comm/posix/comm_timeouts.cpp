// GetCommTimeouts and SetCommTimeouts (rules in platform/comm/comm.h): the record is
// kept in the handle's table entry; ReadFile and WriteFile read it at each call.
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
