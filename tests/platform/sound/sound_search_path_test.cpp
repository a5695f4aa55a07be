// An installed program finds its sounds in <prefix>/share/posbench when they are neither
// in the working directory nor beside it, wherever the prefix is.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sound/sound_lookup.h"
#include "tests/support/temp_dir.h"

namespace posbench::sound {
namespace {

namespace fs = std::filesystem;

TEST(SoundSearchPath, WorkingDirectoryThenBesideTheProgramThenTheSharedFolder) {
    EXPECT_EQ(SoundSearchPath("/opt/bench/bin"),
              (std::vector<std::string>{".", "/opt/bench/bin", "/opt/bench/share/posbench"}));
    EXPECT_EQ(SoundSearchPath(""), std::vector<std::string>{"."});
}

TEST(SoundSearchPath, FindsTheSoundsOfAnInstalledTreeAndPrefersThoseBesideTheProgram) {
    posbench::testing::TempDir prefix;
    const std::string bin = prefix.path() + "/bin";
    fs::create_directories(bin);
    fs::create_directories(prefix.path() + "/share/posbench");
    prefix.Write("share/posbench/ps.wav", {1});
    prefix.Write("share/posbench/nocomm.wav", {1});
    prefix.Write("bin/nocomm.wav", {1});

    const std::vector<std::string> path = SoundSearchPath(bin);
    EXPECT_EQ(fs::path(FindSoundFile("ps.wav", path).value_or("")),
              fs::path(prefix.path()) / "share/posbench/ps.wav");
    EXPECT_EQ(FindSoundFile("nocomm.wav", path).value_or(""), bin + "/nocomm.wav");
    EXPECT_FALSE(FindSoundFile("welcom98.wav", path).has_value());
}

}  // namespace
}  // namespace posbench::sound
