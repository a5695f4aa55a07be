#include "platform/comm/posix/last_error.h"

#include "platform/comm/comm.h"
#include "platform/comm/posix/errno_codes.h"

namespace {
thread_local DWORD g_lastCode = ERROR_SUCCESS;
thread_local int g_lastErrno = 0;
}  // namespace

DWORD GetLastError() {
    return g_lastCode;
}

void SetLastError(DWORD code) {
    g_lastCode = code;
    g_lastErrno = 0;
}

namespace posbench::comm {

void SetLastErrorFromErrno(int error) {
    SetLastErrorWithErrno(ErrorCodeFromErrno(error), error);
}

void SetLastErrorWithErrno(DWORD code, int error) {
    g_lastCode = code;
    g_lastErrno = error;
}

int ErrnoBehindLastError(DWORD code) {
    return code == g_lastCode ? g_lastErrno : 0;
}

}  // namespace posbench::comm
