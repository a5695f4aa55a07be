/*
 * Builds the whole file in a buffer sized beforehand: a 44-byte header, the samples, and a padding
 * byte if needed. The order of the header calls is the file's layout.
 */
#include "platform/sound/wave_encoder.h"

#include <cstring>

namespace posbench::sound {
namespace {

constexpr size_t kHeaderSize = 44;

// Advances through the buffer without checking its end, so the caller must size it first.
class Writer {
  public:
    explicit Writer(uint8_t* out) : m_out(out) {}
    void U16(uint32_t value) {
        *m_out++ = static_cast<uint8_t>(value);
        *m_out++ = static_cast<uint8_t>(value >> 8);
    }
    void U32(uint32_t value) {
        U16(value & 0xFFFFu);
        U16(value >> 16);
    }
    void Tag(const char* tag) {
        std::memcpy(m_out, tag, 4);
        m_out += 4;
    }

  private:
    uint8_t* m_out;
};

}  // namespace

std::vector<uint8_t> EncodeWave(const WaveSound& sound) {
    const WaveFormat& format = sound.format;
    const auto frameBytes = static_cast<uint32_t>(format.BytesPerFrame());
    const auto dataSize = static_cast<uint32_t>(sound.FrameCount() * frameBytes);
    // Chunks are padded to an even length: 3 bytes of data get one zero byte, counted in the RIFF
    // size but not in the data size.
    const uint32_t padding = dataSize & 1u;
    std::vector<uint8_t> out(kHeaderSize + dataSize + padding, 0);
    Writer header(out.data());
    header.Tag("RIFF");
    // The size leaves out the first 8 bytes, hence 36 of the header's 44.
    header.U32(36 + dataSize + padding);
    header.Tag("WAVE");
    header.Tag("fmt ");
    header.U32(16);
    header.U16(1);  // PCM
    header.U16(format.channels);
    header.U32(format.samplesPerSecond);
    header.U32(format.samplesPerSecond * frameBytes);
    header.U16(frameBytes);
    header.U16(format.bitsPerSample);
    header.Tag("data");
    header.U32(dataSize);
    if (dataSize > 0) std::memcpy(out.data() + kHeaderSize, sound.samples.data(), dataSize);
    return out;
}

}  // namespace posbench::sound
