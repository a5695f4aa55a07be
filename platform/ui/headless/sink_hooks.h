#pragma once
// Installs the driver's recorders of sounds and program starts, where the program has
// those facilities; returns what they replace.
#include "platform/launch/launch.h"
#include "platform/sound/sound.h"

namespace posbench::ui::testing {
posbench::sound::SoundSink* InstallSoundSink(posbench::sound::SoundSink* sink);
posbench::launch::ProgramLauncher* InstallProgramLauncher(posbench::launch::ProgramLauncher* l);
}  // namespace posbench::ui::testing
