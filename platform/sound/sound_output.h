#pragma once
// Where the player sends the frames of one sound: the sound card, or a stand-in in the
// tests. One output serves one sound and is then destroyed.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/sound/wave_sound.h"

namespace posbench::sound {

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    // Prepares the device for the format; false when there is no usable device.
    virtual bool Open(const WaveFormat& format) = 0;
    // Queues whole frames and blocks while the device's buffer is full; false when the
    // device failed.
    virtual bool Write(const uint8_t* frames, size_t frameCount) = 0;
    // Waits up to `step` for the queued frames to play; true once all have played.
    virtual bool WaitPlayed(std::chrono::milliseconds step) = 0;
    // Discards whatever is still queued.
    virtual void Stop() = 0;
};

using SoundOutputFactory = std::function<std::unique_ptr<SoundOutput>()>;

}  // namespace posbench::sound
