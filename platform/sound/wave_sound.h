#pragma once
// A sound held in memory: PCM frames in the layout a wave file stores them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace posbench::sound {

struct WaveFormat {
    uint16_t channels = 1;
    uint32_t samplesPerSecond = 22050;
    uint16_t bitsPerSample = 16;  // 8: unsigned samples, 16: signed little-endian

    size_t BytesPerFrame() const { return size_t{channels} * bitsPerSample / 8; }
};

struct WaveSound {
    WaveFormat format;
    std::vector<uint8_t> samples;  // interleaved frames, whole frames only

    size_t FrameCount() const {
        return format.BytesPerFrame() == 0 ? 0 : samples.size() / format.BytesPerFrame();
    }
    double DurationSeconds() const {
        return format.samplesPerSecond == 0
                   ? 0.0
                   : static_cast<double>(FrameCount()) / format.samplesPerSecond;
    }
};

}  // namespace posbench::sound
