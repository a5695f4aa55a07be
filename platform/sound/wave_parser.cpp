/*
 * Walks the chunks of a wave file held in memory, checks the format and copies out the whole
 * frames of the first data chunk. Chunks with other tags are skipped, and the format may come
 * before or after the data, so the two are matched only once the walk has ended. Offsets are
 * 64-bit, so a chunk size near the 32-bit limit cannot wrap them.
 */
#include "platform/sound/wave_parser.h"

#include <algorithm>
#include <cstring>

namespace posbench::sound {
namespace {

constexpr uint16_t kFormatPcm = 0x0001;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 384000;

// The tail shared by every KSDATAFORMAT_SUBTYPE GUID; the PCM one starts 01 00 00 00.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Built from single bytes, so neither the host's byte order nor alignment matters.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

std::optional<WaveFormat> ParseFormatChunk(const uint8_t* body, uint32_t size) {
    // The fixed fields fill 16 bytes; this check must come before the reads below.
    if (size < 16) return std::nullopt;
    const uint16_t tag = U16(body);
    WaveFormat format;
    format.channels = U16(body + 2);
    format.samplesPerSecond = U32(body + 4);
    const uint16_t blockAlign = U16(body + 12);
    format.bitsPerSample = U16(body + 14);
    if (tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, sub-format GUID.
        if (size < 40 || U16(body + 16) < 22) return std::nullopt;
        // The GUID fills bytes 24 to 39, which the size check of 40 covers.
        if (std::memcmp(body + 24, kPcmSubFormat, sizeof kPcmSubFormat) != 0) return std::nullopt;
    } else if (tag != kFormatPcm) {
        return std::nullopt;
    }
    if (format.channels != 1 && format.channels != 2) return std::nullopt;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return std::nullopt;
    if (format.samplesPerSecond < kMinRate || format.samplesPerSecond > kMaxRate)
        return std::nullopt;
    // 16-bit stereo must state 4. Formats that pass have 1, 2 or 4 bytes per frame, so ParseWave
    // can divide by it.
    if (blockAlign != format.BytesPerFrame()) return std::nullopt;
    return format;
}

}  // namespace

std::optional<WaveSound> ParseWave(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
        return std::nullopt;
    }
    // The RIFF size may overstate a truncated file; never read past either end.
    const uint64_t end = std::min<uint64_t>(bytes.size(), uint64_t{U32(bytes.data() + 4)} + 8);

    std::optional<WaveFormat> format;
    const uint8_t* data = nullptr;
    uint64_t dataSize = 0;
    uint64_t pos = 12;
    while (pos + 8 <= end) {
        const uint8_t* header = bytes.data() + pos;
        const uint32_t size = U32(header + 4);
        const uint64_t body = pos + 8;
        // Cannot wrap: the loop condition keeps body at or below end.
        const uint64_t available = end - body;
        if (Tag(header, "fmt ")) {
            if (format) return std::nullopt;  // two formats: which one would the data be in?
            // Unlike data, a format chunk that is cut short is refused.
            if (size > available) return std::nullopt;
            format = ParseFormatChunk(bytes.data() + body, size);
            if (!format) return std::nullopt;
        } else if (Tag(header, "data") && data == nullptr) {
            // A data chunk cut short by a truncated file still plays what is there.
            data = bytes.data() + body;
            dataSize = std::min<uint64_t>(size, available);
        }
        // An odd chunk is followed by a padding byte: size 5 moves on by 6. A position past the
        // end just ends the loop.
        pos = body + size + (size & 1u);
    }
    // An empty data chunk passes and gives a sound with no frames.
    if (!format || data == nullptr) return std::nullopt;

    WaveSound sound;
    sound.format = *format;
    // Drops a partial last frame: 10 bytes of 4-byte frames keep 8.
    const uint64_t frameBytes = dataSize - dataSize % format->BytesPerFrame();
    sound.samples.assign(data, data + frameBytes);
    return sound;
}

}  // namespace posbench::sound
