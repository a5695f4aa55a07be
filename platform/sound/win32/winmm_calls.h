#pragma once
// winmm's PlaySoundA with plain types, for the sources that do not include windows.h.
#include <cstdint>

namespace posbench::sound::win32 {
int32_t PlaySoundA(const char* name, uint32_t flags);
}
