#include "platform/sound/system_sound_sink.h"

#include <memory>

#include "platform/sound/alsa/alsa_sound_output.h"
#include "platform/sound/posix/program_directory.h"
#include "platform/sound/sound_file_sink.h"
#include "platform/sound/sound_lookup.h"
#include "platform/sound/sound_player.h"

namespace posbench::sound {

SoundSink& SystemSoundSink() {
    static SoundPlayer player([] { return std::make_unique<AlsaSoundOutput>(); });
    // The working directory is read at each request; the program's own directory once.
    static const std::string programDirectory = ProgramDirectory();
    static SoundFileSink sink(player, [] { return SoundSearchPath(programDirectory); });
    return sink;
}

}  // namespace posbench::sound
