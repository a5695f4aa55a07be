#pragma once
// Reads a PCM wave file (RIFF/WAVE, 8 or 16 bits, mono or stereo). Anything else, and any
// file whose structure does not hold together, gives no sound.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/sound/wave_sound.h"

namespace posbench::sound {

std::optional<WaveSound> ParseWave(std::span<const uint8_t> bytes);

}  // namespace posbench::sound
