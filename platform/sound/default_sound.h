#pragma once
// The sound played for a name that finds no playable file: a short soft tone.
#include <memory>

#include "platform/sound/wave_sound.h"

namespace posbench::sound {

std::shared_ptr<const WaveSound> DefaultSound();

}  // namespace posbench::sound
