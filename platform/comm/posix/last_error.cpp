/*
 * Keeps two values for each thread, an error code and the errno behind it, and translates between
 * the two sets of numbers. Every setter writes both values together, so an errno never outlives
 * the code it came with. The setters that start from an errno end in SetLastErrorWithErrno, and
 * FormatMessageA reads the pair back through ErrnoBehindLastError, then falls back on
 * ErrnoForErrorCode.
 */
#include "platform/comm/posix/last_error.h"

#include <cerrno>

#include "platform/comm/comm.h"

namespace {
thread_local DWORD g_lastCode = ERROR_SUCCESS;
thread_local int g_lastErrno = 0;
}  // namespace

DWORD GetLastError() {
    return g_lastCode;
}

void SetLastError(DWORD code) {
    g_lastCode = code;
    // Without this reset, a code set after an EBUSY failure that also gave 5 would still be shown
    // with EBUSY's text.
    g_lastErrno = 0;
}

namespace posbench::comm {

DWORD ErrorCodeFromErrno(int error) {
    switch (error) {
        case 0:
            return ERROR_SUCCESS;
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EBUSY:
        // On Linux EWOULDBLOCK is the same number as EAGAIN, so a separate EAGAIN case would not
        // compile.
        case EWOULDBLOCK:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL:
        case ERANGE:
            return ERROR_INVALID_PARAMETER;
        case ENOTTY:
        case EOPNOTSUPP:
        case ENOSYS:
            return ERROR_NOT_SUPPORTED;
        case ETIMEDOUT:
        case ETIME:
            return ERROR_SEM_TIMEOUT;
        case EINTR:
        case ECANCELED:
            return ERROR_OPERATION_ABORTED;
        case EIO:
            return ERROR_IO_DEVICE;
        default:
            return ERROR_GEN_FAILURE;
    }
}

// Not an exact inverse of ErrorCodeFromErrno: ENXIO becomes ERROR_FILE_NOT_FOUND, which comes back
// as ENOENT.
int ErrnoForErrorCode(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_NOT_ENOUGH_MEMORY:
            return ENOMEM;
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
            return EIO;
        case ERROR_NOT_SUPPORTED:
            return EOPNOTSUPP;
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        case ERROR_SEM_TIMEOUT:
            return ETIMEDOUT;
        case ERROR_INSUFFICIENT_BUFFER:
            return ENOBUFS;
        case ERROR_OPERATION_ABORTED:
            return ECANCELED;
        case ERROR_DEVICE_NOT_CONNECTED:
            return ENXIO;
        default:
            return 0;
    }
}

void SetLastErrorFromErrno(int error) {
    SetLastErrorWithErrno(ErrorCodeFromErrno(error), error);
}

void SetLastErrorWithErrno(DWORD code, int error) {
    g_lastCode = code;
    g_lastErrno = error;
}

void SetLastErrorFromNetworkErrno(int error) {
    // The general code stands unless the switch replaces it: ETIMEDOUT stays ERROR_SEM_TIMEOUT,
    // while ECONNREFUSED would otherwise end as ERROR_GEN_FAILURE.
    DWORD code = ErrorCodeFromErrno(error);
    switch (error) {
        case ECONNREFUSED:
        case EHOSTUNREACH:
        case ENETUNREACH:
        case EADDRNOTAVAIL:
        case ENXIO:
            code = ERROR_FILE_NOT_FOUND;
            break;
        case ECONNRESET:
        case EPIPE:
        case ENOTCONN:
        case ECONNABORTED:
            code = ERROR_DEVICE_NOT_CONNECTED;
            break;
        case EPROTO:
            code = ERROR_IO_DEVICE;
            break;
        case EPROTONOSUPPORT:
            code = ERROR_NOT_SUPPORTED;
            break;
        default:
            break;
    }
    SetLastErrorWithErrno(code, error);
}

int ErrnoBehindLastError(DWORD code) {
    // A zero result also covers a matching code that came from plain SetLastError.
    return code == g_lastCode ? g_lastErrno : 0;
}

}  // namespace posbench::comm
