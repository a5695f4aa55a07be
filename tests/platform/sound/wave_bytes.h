/*
 * Assembles wave files in memory from nested byte vectors. FmtBody makes a format body, Chunk puts
 * a tag and size before a body, and Riff joins finished chunks behind WAVE and wraps them with
 * Chunk again. A negative size or alignment means "compute it"; other values are written as given,
 * so a test can state a false one.
 */
#pragma once
// Builds wave files chunk by chunk for the parser tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace posbench::sound::testing {

using Bytes = std::vector<uint8_t>;

// Low byte first; bits above the sixteenth are dropped.
inline void Append16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Append32(Bytes& out, uint32_t v) {
    Append16(out, v & 0xFFFF);
    Append16(out, v >> 16);
}

// A chunk with its header; `declared` overrides the size field.
inline Bytes Chunk(const std::string& tag, const Bytes& body, int64_t declared = -1) {
    Bytes out(tag.begin(), tag.end());
    Append32(out,
             declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
    out.insert(out.end(), body.begin(), body.end());
    // The pad byte is not counted in the size field: a 3-byte body says 3 but takes 12 bytes with
    // its header.
    if (body.size() % 2 == 1 && declared < 0) out.push_back(0);
    return out;
}

inline Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                     int blockAlign = -1) {
    const uint32_t align =
        blockAlign < 0 ? channels * bits / 8u : static_cast<uint32_t>(blockAlign);
    Bytes out;
    Append16(out, tag);
    Append16(out, channels);
    Append32(out, rate);
    Append32(out, rate * align);
    Append16(out, align);
    Append16(out, bits);
    return out;
}

inline Bytes Riff(std::initializer_list<Bytes> chunks, int64_t declared = -1) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    return Chunk("RIFF", body, declared);
}

}  // namespace posbench::sound::testing
