#pragma once
// shell32's ShellExecuteA with plain types, for the sources that do not include windows.h.
#include <cstdint>

namespace posbench::launch::win32 {
// The system's result: above 32 when the program started.
intptr_t ShellExecuteA(const char* operation, const char* file, const char* parameters,
                       const char* directory, int showCommand);
}  // namespace posbench::launch::win32
