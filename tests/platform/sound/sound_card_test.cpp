// PlaySoundA through the real ALSA output, with the card replaced by ALSA's own file
// plugin: every frame the tool plays lands in a file, so a device path that never opens
// or drops frames fails here, not only on a machine with speakers. The configuration is
// in place before this program's first use of ALSA, which is why the test has a program
// of its own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sound/default_sound.h"
#include "platform/sound/sound.h"
#include "tests/support/temp_dir.h"

namespace posbench::sound {
namespace {

using posbench::testing::TempDir;

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundCard, EveryFrameOfASoundReachesTheDevice) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string played = dir.path() + "/played.raw";
    const std::string config = dir.path() + "/asound.conf";
    // The system's configuration first, for the null device, then a default device that
    // writes what it is given to a file.
    std::ofstream(config) << "</usr/share/alsa/alsa.conf>\n"
                          << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
                          << "  file \"" << played << "\"\n  format \"raw\"\n}\n";
    ASSERT_EQ(::setenv("ALSA_CONFIG_PATH", config.c_str(), 1), 0);

    // A name that gives no file plays the default sound, whose frames are known here.
    EXPECT_EQ(PlaySoundA("posbench-no-such-sound.wav", nullptr, SND_SYNC), TRUE);
    EXPECT_EQ(FileBytes(played), DefaultSound()->samples);
    ::unsetenv("ALSA_CONFIG_PATH");
}

}  // namespace
}  // namespace posbench::sound
