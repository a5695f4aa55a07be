#pragma once
// The calling thread's last error, with the errno behind it when there was one, so that
// the text shown for a code is the operating system's own text for what went wrong; and
// how operating-system errors become the error codes the tools test.
#include "platform/base/win_types.h"

namespace posbench::comm {

// The code for an errno value: ENOENT gives 2 (not found), EACCES/EBUSY/EWOULDBLOCK give
// 5 (access denied), and so on. 0 gives 0.
DWORD ErrorCodeFromErrno(int error);

// An errno value whose text describes a code that was set without one (0 when none fits).
int ErrnoForErrorCode(DWORD code);

// Sets the last error from an errno value (its code, and the errno kept for the text).
void SetLastErrorFromErrno(int error);

// Sets the last error for a failure of a port on the network: nothing listening, no
// route or no address reads as a missing device (ERROR_FILE_NOT_FOUND), a dropped
// connection as a device that went away (ERROR_DEVICE_NOT_CONNECTED); the rest as
// SetLastErrorFromErrno. The text stays the system's own for error.
void SetLastErrorFromNetworkErrno(int error);

// Sets a code with a chosen errno for its text.
void SetLastErrorWithErrno(DWORD code, int error);

// The errno behind code when code is still the thread's last error, else 0.
int ErrnoBehindLastError(DWORD code);

}  // namespace posbench::comm
