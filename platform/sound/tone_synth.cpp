/*
 * Adds the tones into one buffer of doubles, then clips and rounds the sum to 16-bit samples,
 * which MonoSound stores as bytes. Clipping waits until the end so that overlapping tones mix at
 * full precision.
 */
#include "platform/sound/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace posbench::sound {
namespace {

// Short ramps at both ends keep the tone from clicking.
constexpr double kAttackSeconds = 0.004;
constexpr double kReleaseSeconds = 0.015;

// Gain at t seconds into the tone: a linear rise, an exponential fall, and a final ramp multiplied
// on top. With length 0.25 and decay 9, t = 0.242 gives exp(-9 * 0.238) = 0.117, times 0.008 /
// 0.015, about 0.063.
double Envelope(const Tone& tone, double t) {
    if (t < 0 || t >= tone.length) return 0;
    double gain =
        t < kAttackSeconds ? t / kAttackSeconds : std::exp(-tone.decay * (t - kAttackSeconds));
    const double untilEnd = tone.length - t;
    if (untilEnd < kReleaseSeconds) gain *= untilEnd / kReleaseSeconds;
    return gain;
}

// A fixed generator, so that every build writes the same files.
class Noise {
  public:
    double Next() {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits fit a double exactly; the result lies from -1 up to, but not including,
        // 1.
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

  private:
    uint64_t m_state = 0x2545F4914F6CDD1Dull;
};

}  // namespace

std::vector<int16_t> SynthesizeTones(const std::vector<Tone>& tones, double totalSeconds,
                                     uint32_t samplesPerSecond) {
    // The fraction is dropped: 0.25 s at 22050 gives 5512 samples.
    const auto count = static_cast<size_t>(std::max(0.0, totalSeconds) * samplesPerSecond);
    std::vector<double> mix(count, 0.0);
    const double step = 1.0 / samplesPerSecond;
    // Shared by all tones and advanced for each sample even where noise is 0, so reordering tones
    // changes the noise of later ones.
    Noise noise;
    for (const Tone& tone : tones) {
        double phase = 0;
        // Rounding down may land just before the start, where t is negative and Envelope gives 0.
        const auto first = static_cast<size_t>(std::max(0.0, tone.start) * samplesPerSecond);
        for (size_t i = first; i < count; ++i) {
            const double t = i * step - tone.start;
            if (t >= tone.length) break;
            const double progress = tone.length > 0 ? t / tone.length : 0;
            const double frequency =
                tone.glideTo > 0 ? tone.frequency + (tone.glideTo - tone.frequency) * progress
                                 : tone.frequency;
            // Summed step by step so that the wave stays continuous while the frequency glides.
            phase += 2 * std::numbers::pi * frequency * step;
            // The divisor keeps the voice within -1 to 1 for any overtone.
            const double voice = (std::sin(phase) + tone.overtone * std::sin(2 * phase)) /
                                 (1 + std::abs(tone.overtone));
            const double value = voice * (1 - tone.noise) + noise.Next() * tone.noise;
            mix[i] += value * tone.level * Envelope(tone, t);
        }
    }
    std::vector<int16_t> samples(count);
    std::transform(mix.begin(), mix.end(), samples.begin(), [](double v) {
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    });
    return samples;
}

WaveSound MonoSound(const std::vector<int16_t>& samples, uint32_t samplesPerSecond) {
    WaveSound sound;
    sound.format = WaveFormat{1, samplesPerSecond, 16};
    sound.samples.reserve(samples.size() * 2);
    for (int16_t sample : samples) {
        const auto bits = static_cast<uint16_t>(sample);
        sound.samples.push_back(static_cast<uint8_t>(bits & 0xFF));
        sound.samples.push_back(static_cast<uint8_t>(bits >> 8));
    }
    return sound;
}

}  // namespace posbench::sound
