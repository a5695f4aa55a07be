// FormatMessageA and LocalFree (rules in platform/comm/comm.h): strerror_r of the errno
// kept with the last error (last_error.h), else of the errno that usually gives the
// code; the text is allocated with malloc, so LocalFree is free.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/comm/comm.h"
#include "platform/comm/posix/last_error.h"

namespace {

std::string TextForCode(DWORD code) {
    if (code == ERROR_SUCCESS) return "Success";
    int error = posbench::comm::ErrnoBehindLastError(code);
    if (error == 0) error = posbench::comm::ErrnoForErrorCode(code);
    if (error == 0) return "Unknown error " + std::to_string(code);
    char buffer[256];
    // The GNU strerror_r returns the text, which need not be in buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace

DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId,
                     char* buffer, DWORD size, void* arguments) {
    (void)source;
    (void)languageId;
    (void)arguments;
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string text = TextForCode(messageId);
    const auto length = static_cast<DWORD>(text.size());
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
        if (copy == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(copy, text.c_str(), text.size() + 1);
        *reinterpret_cast<char**>(buffer) = copy;
        return length;
    }
    if (size <= length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return length;
}

HLOCAL LocalFree(HLOCAL memory) {
    std::free(memory);
    return nullptr;
}
