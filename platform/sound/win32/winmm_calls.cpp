#include "platform/sound/win32/winmm_calls.h"

#include "platform/base/win32/windows_api.h"
// after windows.h, which it needs
#include <mmsystem.h>

namespace posbench::sound::win32 {
// The flags pass unchanged: the system looks the name up as an event alias, then as a
// file (working directory, the program's directory, the system's), and plays the
// default sound for a name it cannot find.
int32_t PlaySoundA(const char* name, uint32_t flags) {
    return ::PlaySoundA(name, nullptr, flags);
}
}  // namespace posbench::sound::win32
