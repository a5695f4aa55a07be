#pragma once
// A sound card that "plays" by sleeping for the length of each buffer it is given, and
// records what each output was asked to do.
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/sound_output.h"

namespace posbench::sound::testing {

struct PlayedSound {
    WaveFormat format;
    size_t framesWritten = 0;
    bool stopped = false;
    bool playedToEnd = false;
};

class FakeSoundCard {
  public:
    // False makes every Open fail, as with no sound device at all.
    void SetPresent(bool present) {
        std::lock_guard lock(mutex_);
        present_ = present;
    }
    std::vector<PlayedSound> Played() const {
        std::lock_guard lock(mutex_);
        return played_;
    }
    SoundOutputFactory Factory();

  private:
    friend class FakeSoundOutput;
    mutable std::mutex mutex_;
    bool present_ = true;
    std::vector<PlayedSound> played_;
};

class FakeSoundOutput : public SoundOutput {
  public:
    explicit FakeSoundOutput(FakeSoundCard& card) : card_(card) {}

    bool Open(const WaveFormat& format) override {
        std::lock_guard lock(card_.mutex_);
        if (!card_.present_) return false;
        rate_ = format.samplesPerSecond;
        index_ = card_.played_.size();
        card_.played_.push_back(PlayedSound{format});
        return true;
    }
    bool Write(const uint8_t*, size_t frameCount) override {
        std::this_thread::sleep_for(std::chrono::microseconds(frameCount * 1000000 / rate_));
        std::lock_guard lock(card_.mutex_);
        card_.played_[index_].framesWritten += frameCount;
        return true;
    }
    bool WaitPlayed(std::chrono::milliseconds) override {
        std::lock_guard lock(card_.mutex_);
        card_.played_[index_].playedToEnd = true;
        return true;
    }
    void Stop() override {
        std::lock_guard lock(card_.mutex_);
        card_.played_[index_].stopped = true;
    }

  private:
    FakeSoundCard& card_;
    uint32_t rate_ = 1;
    size_t index_ = 0;
};

inline SoundOutputFactory FakeSoundCard::Factory() {
    return [this] { return std::make_unique<FakeSoundOutput>(*this); };
}

// Silence of the given length; the rate tells the sounds of a test apart.
inline std::shared_ptr<const WaveSound> Silence(uint32_t rate, double seconds) {
    auto sound = std::make_shared<WaveSound>();
    sound->format = WaveFormat{1, rate, 16};
    sound->samples.assign(static_cast<size_t>(rate * seconds) * 2, 0);
    return sound;
}

}  // namespace posbench::sound::testing
