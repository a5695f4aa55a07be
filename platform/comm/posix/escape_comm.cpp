// EscapeCommFunction (rules in platform/comm/comm.h): the handle's transport sets its
// modem lines, break and output flow.
#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"

BOOL EscapeCommFunction(HANDLE handle, DWORD function) {
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    return record->transport->Escape(*record, function);
}
