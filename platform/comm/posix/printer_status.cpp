// GetPrinterPortStatus (rules in platform/comm/comm.h): only a printer-class port's
// transport has a status to give.
#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"

BOOL GetPrinterPortStatus(HANDLE handle, BYTE* status) {
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    if (status == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return record->transport->PrinterStatus(*record, status);
}
