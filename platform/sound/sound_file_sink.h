#pragma once
// The sink that really plays: finds the named wave file, loads it and hands it to the
// player; a name that gives no playable file plays the default sound. An empty name stops
// the sound playing. There are no registered sound names on this platform, so a name is
// always a file name.
#include <functional>
#include <string>
#include <vector>

#include "platform/sound/sound.h"
#include "platform/sound/sound_player.h"

namespace posbench::sound {

class SoundFileSink : public SoundSink {
  public:
    // `searchPath` gives the directories to try, in order, at the time of each request.
    SoundFileSink(SoundPlayer& player, std::function<std::vector<std::string>()> searchPath);

    BOOL Play(const std::string& name, DWORD flags) override;

  private:
    SoundPlayer& m_player;
    std::function<std::vector<std::string>()> m_searchPath;
};

}  // namespace posbench::sound
