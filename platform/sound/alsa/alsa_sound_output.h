#pragma once
// Plays through ALSA. Opening never waits for a busy device and prints nothing when there
// is no device or no sound library: the player then stays silent.
#include <string>

#include "platform/sound/sound_output.h"

typedef struct _snd_pcm snd_pcm_t;

namespace posbench::sound {

struct AlsaLibrary;

class AlsaSoundOutput : public SoundOutput {
  public:
    explicit AlsaSoundOutput(std::string device = "default");
    ~AlsaSoundOutput() override;
    AlsaSoundOutput(const AlsaSoundOutput&) = delete;
    AlsaSoundOutput& operator=(const AlsaSoundOutput&) = delete;

    bool Open(const WaveFormat& format) override;
    bool Write(const uint8_t* frames, size_t frameCount) override;
    bool WaitPlayed(std::chrono::milliseconds step) override;
    void Stop() override;

  private:
    std::string m_device;
    const AlsaLibrary* m_alsa = nullptr;  // loaded by the first Open
    snd_pcm_t* m_pcm = nullptr;
    size_t m_frameBytes = 0;
    bool m_draining = false;
};

}  // namespace posbench::sound
