/*
 * Answers the line calls from the DCB kept in the handle: RecordFreshLine fills in its first
 * values, RecordLine replaces it after a check, and GetRecordedLine copies it out.
 */
#include "platform/comm/posix/lineless_port.h"

#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/dcb_termios.h"

namespace posbench::comm {
namespace {

constexpr DWORD kFreshBaudRate = 9600;
constexpr BYTE kFreshByteSize = 8;

}  // namespace

void RecordFreshLine(CommHandle& handle) {
    // Only these two fields are written; the others keep what the record already held.
    handle.record.BaudRate = kFreshBaudRate;
    handle.record.ByteSize = kFreshByteSize;
}

BOOL GetRecordedLine(const CommHandle& handle, DCB* dcb) {
    *dcb = handle.record;
    return TRUE;
}

BOOL RecordLine(CommHandle& handle, const DCB& dcb) {
    // The same refusals as a local line, so that a program gets the same answers.
    DWORD refusal = ERROR_SUCCESS;
    if (!IsPossibleLine(dcb, &refusal)) {
        SetLastError(refusal);
        return FALSE;
    }
    // Reached only after the check, so a refused DCB leaves the earlier settings in place.
    handle.record = dcb;
    return TRUE;
}

BOOL EscapeWithoutLines(DWORD function) {
    switch (function) {
        case SETXOFF:
        case SETXON:
        case SETRTS:
        case CLRRTS:
        case SETDTR:
        case CLRDTR:
        case SETBREAK:
        case CLRBREAK:
            return TRUE;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

}  // namespace posbench::comm
