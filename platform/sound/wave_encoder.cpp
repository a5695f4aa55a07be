#include "platform/sound/wave_encoder.h"

#include <cstring>

namespace posbench::sound {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<uint8_t> EncodeWave(const WaveSound& sound) {
    const WaveFormat& format = sound.format;
    const auto dataSize = static_cast<uint32_t>(sound.FrameCount() * format.BytesPerFrame());
    const uint32_t padding = dataSize & 1u;
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize + padding);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataSize + padding);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, format.channels);
    Put32(out, format.samplesPerSecond);
    Put32(out, format.samplesPerSecond * static_cast<uint32_t>(format.BytesPerFrame()));
    Put16(out, static_cast<uint32_t>(format.BytesPerFrame()));
    Put16(out, format.bitsPerSample);
    PutTag(out, "data");
    Put32(out, dataSize);
    out.insert(out.end(), sound.samples.begin(), sound.samples.begin() + dataSize);
    if (padding) out.push_back(0);
    return out;
}

}  // namespace posbench::sound
