#include "platform/comm/posix/last_error.h"

#include "platform/comm/comm.h"
#include "platform/comm/posix/errno_codes.h"

namespace {
thread_local DWORD lastCode = ERROR_SUCCESS;
thread_local int lastErrno = 0;
}  // namespace

DWORD GetLastError() {
    return lastCode;
}

void SetLastError(DWORD code) {
    lastCode = code;
    lastErrno = 0;
}

namespace posbench::comm {

void SetLastErrorFromErrno(int error) {
    SetLastErrorWithErrno(ErrorCodeFromErrno(error), error);
}

void SetLastErrorWithErrno(DWORD code, int error) {
    lastCode = code;
    lastErrno = error;
}

int ErrnoBehindLastError(DWORD code) {
    return code == lastCode ? lastErrno : 0;
}

}  // namespace posbench::comm
