// A wave file found beside the program can be anything: parsing it must never read out
// of bounds, and a sound it accepts must be playable as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/sound/wave_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto sound = posbench::sound::ParseWave(std::span<const uint8_t>(data, size));
    if (!sound) return 0;
    const auto& format = sound->format;
    if (format.channels < 1 || format.channels > 2) std::abort();
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) std::abort();
    if (format.samplesPerSecond == 0) std::abort();
    if (sound->samples.size() % format.BytesPerFrame() != 0) std::abort();
    if (sound->samples.size() > size) std::abort();
    return 0;
}
