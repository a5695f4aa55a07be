#pragma once
// The sink that really plays: the sound card through our own player on Linux, the
// system's player on Windows.
#include "platform/sound/sound.h"

namespace posbench::sound {
SoundSink& SystemSoundSink();
}
