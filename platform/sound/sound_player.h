#pragma once
// Plays one sound at a time on a thread of its own. A new request stops the sound still
// playing; a waiting request returns once its sound has played or has been stopped.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/sound/sound_output.h"
#include "platform/sound/wave_sound.h"

namespace posbench::sound {

class SoundPlayer {
  public:
    explicit SoundPlayer(SoundOutputFactory outputs);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Stops the current sound and starts this one; with `wait`, returns when it has
    // played to its end, been stopped by a later request, or could not play.
    void Play(std::shared_ptr<const WaveSound> sound, bool wait);
    // Stops the current sound, if any.
    void Stop();

  private:
    struct Request {
        uint64_t id = 0;
        std::shared_ptr<const WaveSound> sound;
    };

    void Run();
    void PlayOne(const Request& request);
    bool Superseded(uint64_t id) const;
    uint64_t Submit(std::shared_ptr<const WaveSound> sound);

    SoundOutputFactory m_outputs;
    mutable std::mutex m_mutex;
    std::condition_variable m_requested;
    std::condition_variable m_finished;
    uint64_t m_lastId = 0;    // the newest request; every older one is to stop
    uint64_t m_doneUpTo = 0;  // every request up to this one has ended
    Request m_pending;        // the next request for the thread (id 0: none)
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace posbench::sound
