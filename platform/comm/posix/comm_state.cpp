// GetCommState and SetCommState (rules in platform/comm/comm.h): the DCB is converted
// to termios2 and back (dcb_termios.h); a setting is applied, read back and compared,
// and the settings before are put back when the device did not take all of it.
#include <cerrno>

#include "platform/comm/comm.h"
#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/dcb_termios.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/raw_tcp_port.h"
#include "platform/comm/posix/rfc2217_port.h"
#include "platform/comm/posix/termios_io.h"

BOOL GetCommState(HANDLE handle, DCB* dcb) {
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    if (dcb == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (record->network) return posbench::comm::GetNetworkPortState(*record, dcb);
    if (record->rawTcp) return posbench::comm::GetRawTcpPortState(*record, dcb);
    termios2 settings{};
    if (!posbench::comm::ReadTermios(record->fd, &settings)) {
        posbench::comm::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    *dcb = posbench::comm::DcbFromTermios(settings, record->record);
    return TRUE;
}

BOOL SetCommState(HANDLE handle, DCB* dcb) {
    auto record = posbench::comm::FindCommHandle(handle);
    if (!record) return FALSE;
    if (dcb == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (record->network) return posbench::comm::SetNetworkPortState(*record, *dcb);
    if (record->rawTcp) return posbench::comm::SetRawTcpPortState(*record, *dcb);
    termios2 before{};
    if (!posbench::comm::ReadTermios(record->fd, &before)) {
        posbench::comm::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    termios2 wanted{};
    DWORD refusal = ERROR_SUCCESS;
    if (!posbench::comm::DcbToTermios(*dcb, before, &wanted, &refusal)) {
        SetLastError(refusal);
        return FALSE;
    }
    // The driver may quietly keep part of what it was given: only a read-back tells.
    termios2 held{};
    if (!posbench::comm::ApplyTermios(record->fd, wanted)) {
        const int error = errno;
        posbench::comm::ApplyTermios(record->fd, before);
        posbench::comm::SetLastErrorFromErrno(error);
        return FALSE;
    }
    if (!posbench::comm::ReadTermios(record->fd, &held)) {
        const int error = errno;
        posbench::comm::ApplyTermios(record->fd, before);
        posbench::comm::SetLastErrorFromErrno(error);
        return FALSE;
    }
    if (!posbench::comm::DeviceTookSettings(wanted, held, record->pseudoTerminal, &refusal)) {
        posbench::comm::ApplyTermios(record->fd, before);
        SetLastError(refusal);
        return FALSE;
    }
    record->record = *dcb;
    return TRUE;
}
