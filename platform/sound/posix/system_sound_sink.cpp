#include "platform/sound/system_sound_sink.h"

#include <chrono>
#include <memory>

#include "platform/base/startup_gate.h"
#include "platform/sound/alsa/alsa_sound_output.h"
#include "platform/sound/posix/program_directory.h"
#include "platform/sound/sound_file_sink.h"
#include "platform/sound/sound_lookup.h"
#include "platform/sound/sound_player.h"

namespace posbench::sound {
namespace {
constexpr std::chrono::milliseconds kStartupGateLimit{1000};
}  // namespace

SoundSink& SystemSoundSink() {
    // Opening the card (ALSA reads its whole configuration) waits for the first window
    // to paint: the sound thread would otherwise slow the window's start-up.
    static SoundPlayer player([] {
        WaitForStartupGate(kStartupGateLimit);
        return std::make_unique<AlsaSoundOutput>();
    });
    // The working directory is read at each request; the program's own directory once.
    static const std::string programDirectory = ProgramDirectory();
    static SoundFileSink sink(player, [] { return SoundSearchPath(programDirectory); });
    return sink;
}

}  // namespace posbench::sound
