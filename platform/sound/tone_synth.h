#pragma once
// Builds short sounds from sine tones with soft envelopes: the default sound and the
// tools' own wave files are made this way.
#include <cstdint>
#include <vector>

#include "platform/sound/wave_sound.h"

namespace posbench::sound {

struct Tone {
    double start = 0.0;      // seconds from the beginning of the sound
    double length = 0.2;     // seconds, the fade-out included
    double frequency = 440;  // Hz at the start
    double glideTo = 0;      // Hz at the end; 0 keeps the pitch steady
    double level = 0.5;      // peak, as a fraction of full scale
    double decay = 0;        // exponential fall per second after the attack
    double overtone = 0;     // level of the second harmonic, relative to the fundamental
    double noise = 0;        // share of white noise mixed into the tone, 0 to 1
};

// Mixes the tones into 16-bit mono samples; the sum is clipped to full scale.
std::vector<int16_t> SynthesizeTones(const std::vector<Tone>& tones, double totalSeconds,
                                     uint32_t samplesPerSecond);

// A 16-bit mono sound from samples.
WaveSound MonoSound(const std::vector<int16_t>& samples, uint32_t samplesPerSecond);

}  // namespace posbench::sound
