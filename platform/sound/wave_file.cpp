#include "platform/sound/wave_file.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/sound/wave_parser.h"

namespace posbench::sound {

std::optional<WaveSound> LoadWaveFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes;
    char buffer[64 * 1024];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > kMaxWaveFileBytes) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return ParseWave(bytes);
}

}  // namespace posbench::sound
