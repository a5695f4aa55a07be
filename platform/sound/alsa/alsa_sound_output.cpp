#include "platform/sound/alsa/alsa_sound_output.h"

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/sound/alsa/alsa_library.h"
#include "platform/sound/alsa/sound_presence.h"

namespace posbench::sound {
namespace {

// About a tenth of a second of sound is buffered: short enough that a new request cuts
// the old sound off promptly.
constexpr unsigned kLatencyMicroseconds = 100000;

void Quiet(const char*, int, const char*, int, const char*, ...) {}

void SilenceLibraryMessages(const AlsaLibrary& alsa) {
    // ALSA reports a missing card on stderr; the tools treat it as silence, not an error.
    static const bool once = (alsa.setErrorHandler(&Quiet), true);
    (void)once;
}

}  // namespace

AlsaSoundOutput::AlsaSoundOutput(std::string device) : m_device(std::move(device)) {}

AlsaSoundOutput::~AlsaSoundOutput() {
    if (m_pcm != nullptr) m_alsa->close(m_pcm);
}

bool AlsaSoundOutput::Open(const WaveFormat& format) {
    // Without the library there is no device: silence, as with no sound card. A device
    // named otherwise than "default" is the caller's choice and always tried.
    if (m_device == "default" && !DefaultSoundMayPlay(SystemSoundProbe())) return false;
    m_alsa = LoadAlsaLibrary();
    if (m_alsa == nullptr) return false;
    SilenceLibraryMessages(*m_alsa);
    if (m_alsa->open(&m_pcm, m_device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        m_pcm = nullptr;
        return false;
    }
    const snd_pcm_format_t sampleFormat =
        format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (m_alsa->nonblock(m_pcm, 0) < 0 ||
        m_alsa->setParams(m_pcm, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                          format.samplesPerSecond, 1, kLatencyMicroseconds) < 0) {
        m_alsa->close(m_pcm);
        m_pcm = nullptr;
        return false;
    }
    m_frameBytes = format.BytesPerFrame();
    return true;
}

bool AlsaSoundOutput::Write(const uint8_t* frames, size_t frameCount) {
    while (frameCount > 0) {
        const snd_pcm_sframes_t written = m_alsa->writei(m_pcm, frames, frameCount);
        if (written < 0) {
            // An underrun or a suspend is recovered; anything else ends this sound.
            if (m_alsa->recover(m_pcm, static_cast<int>(written), 1) < 0) return false;
            continue;
        }
        frames += static_cast<size_t>(written) * m_frameBytes;
        frameCount -= static_cast<size_t>(written);
    }
    return true;
}

bool AlsaSoundOutput::WaitPlayed(std::chrono::milliseconds step) {
    if (!m_draining) {
        // A draining device is watched, not waited on, so that a new request can stop it.
        m_draining = true;
        m_alsa->nonblock(m_pcm, 1);
        const int result = m_alsa->drain(m_pcm);
        if (result == 0) return true;
        if (result != -EAGAIN) return true;
    }
    if (m_alsa->state(m_pcm) != SND_PCM_STATE_DRAINING) return true;
    std::this_thread::sleep_for(step);
    return m_alsa->state(m_pcm) != SND_PCM_STATE_DRAINING;
}

void AlsaSoundOutput::Stop() {
    m_alsa->drop(m_pcm);
}

}  // namespace posbench::sound
