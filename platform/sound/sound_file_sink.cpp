/*
 * Turns a name into a finished sound on the calling thread, then hands it to the player, whose own
 * thread plays it. Lookup and loading are therefore done before the sound still playing is cut
 * off.
 */
#include "platform/sound/sound_file_sink.h"

#include <utility>

#include "platform/sound/default_sound.h"
#include "platform/sound/sound_lookup.h"
#include "platform/sound/wave_file.h"

namespace posbench::sound {

SoundFileSink::SoundFileSink(SoundPlayer& player,
                             std::function<std::vector<std::string>()> searchPath)
    : m_player(player), m_searchPath(std::move(searchPath)) {}

BOOL SoundFileSink::Play(const std::string& name, DWORD flags) {
    // SND_SYNC is 0 and cannot be tested as a bit, so waiting is the absence of SND_ASYNC.
    const bool wait = (flags & SND_ASYNC) == 0;
    if (name.empty()) {
        m_player.Play(nullptr, wait);
        return TRUE;
    }
    std::shared_ptr<const WaveSound> sound;
    if (const auto path =
            FindSoundFile(name, m_searchPath ? m_searchPath() : std::vector<std::string>{})) {
        if (auto loaded = LoadWaveFile(*path)) {
            sound = std::make_shared<const WaveSound>(std::move(*loaded));
        }
    }
    // Reached both when no file was found and when the one found did not load.
    if (!sound) sound = DefaultSound();
    m_player.Play(std::move(sound), wait);
    // Silence for want of a device is no failure of the caller's request.
    return TRUE;
}

}  // namespace posbench::sound
