// Writes the printer tool's wave files into the directory given as the only argument.
#include <cstdio>
#include <fstream>
#include <string>

#include "assets/sounds/tool_sounds.h"
#include "platform/sound/wave_encoder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    // The same rate goes to the synthesis and into the sound being encoded; if they differed,
    // pitch and length would be wrong on playback.
    constexpr uint32_t kRate = 22050;
    for (const auto& tool : posbench::assets::ToolSounds()) {
        const auto samples = posbench::sound::SynthesizeTones(tool.tones, tool.seconds, kRate);
        const auto bytes = posbench::sound::EncodeWave(posbench::sound::MonoSound(samples, kRate));
        const std::string path = std::string(argv[1]) + "/" + tool.fileName;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing before the test brings out errors of buffered writes. A file that could not be
        // opened, as in a directory that doesn't exist, ends up here too.
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
