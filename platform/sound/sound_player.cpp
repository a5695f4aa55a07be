#include "platform/sound/sound_player.h"

#include <algorithm>
#include <utility>

namespace posbench::sound {
namespace {

// Frames are handed over in slices of about 20 ms, so a new request cuts the sound off
// within one slice plus what the device has buffered.
constexpr uint32_t kSlicesPerSecond = 50;
constexpr std::chrono::milliseconds kDrainStep{10};
// A device that never finishes playing must not hold a waiting caller for ever.
constexpr std::chrono::seconds kDrainGrace{2};

}  // namespace

SoundPlayer::SoundPlayer(SoundOutputFactory outputs)
    : outputs_(std::move(outputs)), thread_([this] { Run(); }) {}

SoundPlayer::~SoundPlayer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        ++lastId_;  // stops the sound playing now
    }
    requested_.notify_all();
    thread_.join();
}

uint64_t SoundPlayer::Submit(std::shared_ptr<const WaveSound> sound) {
    std::lock_guard lock(mutex_);
    pending_ = Request{++lastId_, std::move(sound)};
    requested_.notify_all();
    return pending_.id;
}

void SoundPlayer::Play(std::shared_ptr<const WaveSound> sound, bool wait) {
    const uint64_t id = Submit(std::move(sound));
    if (!wait) return;
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return doneUpTo_ >= id; });
}

void SoundPlayer::Stop() {
    Submit(nullptr);
}

bool SoundPlayer::Superseded(uint64_t id) const {
    std::lock_guard lock(mutex_);
    return lastId_ != id;
}

void SoundPlayer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        requested_.wait(lock, [&] { return quit_ || pending_.id != 0; });
        if (quit_) break;
        const Request request = std::exchange(pending_, Request{});
        // Requests replaced before they started have ended too.
        doneUpTo_ = request.id - 1;
        finished_.notify_all();
        lock.unlock();
        PlayOne(request);
        lock.lock();
        doneUpTo_ = std::max(doneUpTo_, request.id);
        finished_.notify_all();
    }
    doneUpTo_ = lastId_;
    finished_.notify_all();
}

void SoundPlayer::PlayOne(const Request& request) {
    if (!request.sound || request.sound->FrameCount() == 0) return;
    const WaveSound& sound = *request.sound;
    std::unique_ptr<SoundOutput> output = outputs_ ? outputs_() : nullptr;
    // No device: silence, and the caller goes on at once.
    if (!output || !output->Open(sound.format)) return;

    const size_t frameBytes = sound.format.BytesPerFrame();
    const size_t slice = std::max<size_t>(1, sound.format.samplesPerSecond / kSlicesPerSecond);
    const size_t frames = sound.FrameCount();
    for (size_t done = 0; done < frames;) {
        if (Superseded(request.id)) return output->Stop();
        const size_t count = std::min(slice, frames - done);
        if (!output->Write(sound.samples.data() + done * frameBytes, count)) return;
        done += count;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + kDrainGrace +
        std::chrono::milliseconds(static_cast<int64_t>(sound.DurationSeconds() * 1000));
    while (!output->WaitPlayed(kDrainStep)) {
        if (Superseded(request.id) || std::chrono::steady_clock::now() > deadline) {
            return output->Stop();
        }
    }
}

}  // namespace posbench::sound
