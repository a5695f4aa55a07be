#include "platform/sound/wave_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/sound/wave_parser.h"

namespace posbench::sound {

// Plain stdio rather than a file stream: a stream sets up the locale machinery, which
// costs the program start-up time and resident memory for nothing here.
std::optional<WaveSound> LoadWaveFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes;
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in.get());
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > kMaxWaveFileBytes) return std::nullopt;
        if (n < sizeof buffer) break;
    }
    if (std::ferror(in.get())) return std::nullopt;
    return ParseWave(bytes);
}

}  // namespace posbench::sound
