#pragma once
// Puts the driver's recorders of sounds and program starts in place, where the program
// has those facilities, for as long as the result lives; null where it has not.
#include <memory>

#include "platform/launch/launch.h"
#include "platform/sound/sound.h"

namespace posbench::ui::testing {
std::shared_ptr<void> InstallSoundSink(posbench::sound::SoundSink& sink);
std::shared_ptr<void> InstallProgramLauncher(posbench::launch::ProgramLauncher& launcher);
}  // namespace posbench::ui::testing
