// The wave files generated for the printer tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/sound/wave_file.h"

namespace posbench::sound {
namespace {

const char* const kNames[] = {"welcom98.wav", "startsnd.wav", "nocomm.wav",
                              "message.wav",  "ps.wav",       "DrawerClose.wav"};

// Largest distance from zero among 16-bit little-endian samples; no samples give 0. Only
// meaningful after the 16-bit check in the caller.
int Peak(const WaveSound& sound) {
    int peak = 0;
    // Stepping in pairs with i + 1 in range leaves out a lone last byte.
    for (size_t i = 0; i + 1 < sound.samples.size(); i += 2) {
        // The cast restores the sign: bytes 00 80 make 0x8000, which is -32768. Widening to int
        // before abs lets the result be 32768, which 16 bits cannot hold.
        const auto value = static_cast<int16_t>(sound.samples[i] | (sound.samples[i + 1] << 8));
        peak = std::max(peak, std::abs(int{value}));
    }
    return peak;
}

// A file that cannot be opened gives an empty vector, so two missing files compare equal and fail
// the difference test.
std::vector<char> Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ToolSounds, AreShortAudiblePcmFilesBesideThePrinterTool) {
    for (const char* name : kNames) {
        const auto sound = LoadWaveFile(std::string(POSBENCH_SOUND_DIR) + "/" + name);
        ASSERT_TRUE(sound) << name;
        EXPECT_EQ(sound->format.channels, 1) << name;
        EXPECT_EQ(sound->format.bitsPerSample, 16) << name;
        EXPECT_GE(sound->DurationSeconds(), 0.2) << name;
        EXPECT_LE(sound->DurationSeconds(), 1.0) << name;
        const int peak = Peak(*sound);
        // Integer division makes the limit 3276, about a tenth of full scale.
        EXPECT_GT(peak, 32767 / 10) << name << " is too quiet";
        // Full scale in either direction fails: 32767 itself, and -32768, whose peak is 32768.
        EXPECT_LT(peak, 32767) << name << " clips";
    }
}

TEST(ToolSounds, AreAllDifferent) {
    for (size_t i = 0; i < std::size(kNames); ++i) {
        // Starting at i + 1 compares each pair once and no file with itself: 15 pairs for six
        // names.
        for (size_t j = i + 1; j < std::size(kNames); ++j) {
            EXPECT_NE(Contents(std::string(POSBENCH_SOUND_DIR) + "/" + kNames[i]),
                      Contents(std::string(POSBENCH_SOUND_DIR) + "/" + kNames[j]))
                << kNames[i] << " and " << kNames[j];
        }
    }
}

}  // namespace
}  // namespace posbench::sound
