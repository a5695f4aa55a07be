#pragma once
// Loads and parses a wave file. Unreadable, oversized and malformed files give no sound.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/sound/wave_sound.h"

namespace posbench::sound {

// Larger files are refused rather than read into memory: the tools' sounds are short.
constexpr size_t kMaxWaveFileBytes = 32u << 20;

std::optional<WaveSound> LoadWaveFile(const std::string& path);

}  // namespace posbench::sound
