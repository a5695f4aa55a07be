// GetCommState and SetCommState (rules in platform/comm/comm.h): the handle's transport
// reads and sets its line.
#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"

BOOL GetCommState(HANDLE handle, DCB* dcb) {
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    if (dcb == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return record->transport->GetState(*record, dcb);
}

BOOL SetCommState(HANDLE handle, DCB* dcb) {
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    if (dcb == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return record->transport->SetState(*record, *dcb);
}
