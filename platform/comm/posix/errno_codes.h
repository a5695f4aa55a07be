#pragma once
// How operating-system errors become the error codes the tools test.
#include "platform/base/win_types.h"

namespace posbench::comm {

// The code for an errno value: ENOENT gives 2 (not found), EACCES/EBUSY/EWOULDBLOCK give
// 5 (access denied), and so on. 0 gives 0.
DWORD ErrorCodeFromErrno(int error);

// An errno value whose text describes a code that was set without one (0 when none fits).
int ErrnoForErrorCode(DWORD code);

}  // namespace posbench::comm
