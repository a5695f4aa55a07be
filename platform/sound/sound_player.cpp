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

SoundPlayer::SoundPlayer(SoundOutputFactory outputs) : m_outputs(std::move(outputs)) {}

SoundPlayer::~SoundPlayer() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        ++m_lastId;  // stops the sound playing now
    }
    m_requested.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

uint64_t SoundPlayer::Submit(std::shared_ptr<const WaveSound> sound) {
    std::lock_guard lock(m_mutex);
    // The thread starts with the first request: a program that never plays a sound
    // keeps no thread (nor its stack and memory pool) for it.
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_pending = Request{++m_lastId, std::move(sound)};
    m_requested.notify_all();
    return m_pending.id;
}

void SoundPlayer::Play(std::shared_ptr<const WaveSound> sound, bool wait) {
    const uint64_t id = Submit(std::move(sound));
    if (!wait) return;
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [&] { return m_doneUpTo >= id; });
}

void SoundPlayer::Stop() {
    Submit(nullptr);
}

bool SoundPlayer::Superseded(uint64_t id) const {
    std::lock_guard lock(m_mutex);
    return m_lastId != id;
}

void SoundPlayer::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_requested.wait(lock, [&] { return m_quit || m_pending.id != 0; });
        if (m_quit) break;
        const Request request = std::exchange(m_pending, Request{});
        // Requests replaced before they started have ended too.
        m_doneUpTo = request.id - 1;
        m_finished.notify_all();
        lock.unlock();
        PlayOne(request);
        lock.lock();
        m_doneUpTo = std::max(m_doneUpTo, request.id);
        m_finished.notify_all();
    }
    m_doneUpTo = m_lastId;
    m_finished.notify_all();
}

void SoundPlayer::PlayOne(const Request& request) {
    if (!request.sound || request.sound->FrameCount() == 0) return;
    const WaveSound& sound = *request.sound;
    std::unique_ptr<SoundOutput> output = m_outputs ? m_outputs() : nullptr;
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
