#include "platform/launch/win32/shell32_calls.h"

#include "platform/base/win32/windows_api.h"
// after windows.h, which it needs
#include <shellapi.h>

namespace posbench::launch::win32 {
// No owner window: the request's owner is a window of our framework, and the system
// only uses one for boxes about a failure, which the callers report themselves.
intptr_t ShellExecuteA(const char* operation, const char* file, const char* parameters,
                       const char* directory, int showCommand) {
    return reinterpret_cast<intptr_t>(
        ::ShellExecuteA(nullptr, operation, file, parameters, directory, showCommand));
}
}  // namespace posbench::launch::win32
