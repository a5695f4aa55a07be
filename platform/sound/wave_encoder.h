#pragma once
// Writes a sound as a PCM wave file.
#include <cstdint>
#include <vector>

#include "platform/sound/wave_sound.h"

namespace posbench::sound {

std::vector<uint8_t> EncodeWave(const WaveSound& sound);

}  // namespace posbench::sound
