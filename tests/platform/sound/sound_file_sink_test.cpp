/*
 * Runs sound names through the file sink and a real player into a fake card that records what it
 * was given. Wave files are written into two temporary directories that form the search path, each
 * with its own sample rate, so the rate the card saw tells which file was chosen. The fake card
 * sleeps for the length of each buffer, which makes the timing checks meaningful without a device.
 */
#include "platform/sound/sound_file_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/sound/default_sound.h"
#include "platform/sound/wave_encoder.h"
#include "tests/platform/sound/fake_sound_output.h"
#include "tests/support/temp_dir.h"
#include "tests/support/timing.h"

namespace posbench::sound {
namespace {

using Clock = std::chrono::steady_clock;
using posbench::testing::TempDir;
using testing::FakeSoundCard;
using testing::Silence;

// The bytes of a valid wave file holding silence, ready to be written to a directory.
std::vector<uint8_t> WaveAt(uint32_t rate, double seconds) {
    return EncodeWave(*Silence(rate, seconds));
}

class SoundFileSinkTest : public ::testing::Test {
  protected:
    // What the next request played, told apart by its rate.
    uint32_t PlayedRate(const std::string& name) {
        // Synchronous, so the card's record is complete when it is read on the next line.
        sink.Play(name, SND_SYNC);
        const auto played = card.Played();
        // 0 stands for nothing played and equals none of the rates used in these tests.
        if (played.empty()) return 0;
        return played.back().format.samplesPerSecond;
    }

    TempDir working;
    TempDir beside;
    // Declared before the player because the player's outputs refer to the card; members are
    // destroyed in reverse order, so the player ends first.
    FakeSoundCard card;
    SoundPlayer player{card.Factory()};
    // The order of this list is the search order: working directory, then the one beside the
    // program.
    SoundFileSink sink{player, [this] {
                           return std::vector<std::string>{working.path(), beside.path()};
                       }};
};

TEST_F(SoundFileSinkTest, LooksInTheWorkingDirectoryFirstThenBesideTheProgram) {
    // The same name in both directories with different rates: 8000 shows that the working
    // directory won.
    working.Write("both.wav", WaveAt(8000, 0.02));
    beside.Write("both.wav", WaveAt(11025, 0.02));
    beside.Write("beside.wav", WaveAt(16000, 0.02));
    EXPECT_EQ(PlayedRate("both.wav"), 8000u);
    EXPECT_EQ(PlayedRate("beside.wav"), 16000u);
}

TEST_F(SoundFileSinkTest, PlaysTheDefaultSoundForWhatGivesNoPlayableFile) {
    const uint32_t defaultRate = DefaultSound()->format.samplesPerSecond;
    // Begins like a wave file but breaks off right after the header, so it is found and then
    // cannot be decoded.
    working.Write("garbage.wav",
                  {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0x7F, 'W', 'A', 'V', 'E', 'x'});
    // A good file further down the search path does not stand in for a broken one.
    beside.Write("garbage.wav", WaveAt(8000, 0.02));
    std::filesystem::create_directory(working.path() + "/folder.wav");

    for (const char* name : {"missing.wav", "garbage.wav", "folder.wav"}) {
        EXPECT_EQ(PlayedRate(name), defaultRate) << name;
        // The frame count shows that the default sound was played in full, not just opened.
        EXPECT_EQ(card.Played().back().framesWritten, DefaultSound()->FrameCount()) << name;
    }
}

TEST_F(SoundFileSinkTest, SynchronousFlagWaitsAndAsynchronousDoesNot) {
    working.Write("half.wav", WaveAt(8000, 0.5));
    auto start = Clock::now();
    EXPECT_EQ(sink.Play("half.wav", SND_SYNC), TRUE);
    // The sound lasts 0.5 seconds; 400 ms leaves some slack below that, and 250 ms below is still
    // well short of it.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(400));
    start = Clock::now();
    EXPECT_EQ(sink.Play("half.wav", SND_ASYNC), TRUE);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(250));
}

TEST_F(SoundFileSinkTest, EmptyNameStopsTheSoundPlaying) {
    working.Write("long.wav", WaveAt(8000, 5.0));
    sink.Play("long.wav", SND_ASYNC);
    // Stopped once it has started playing.
    ASSERT_TRUE(posbench::testing::WaitFor(
        [&] { return !card.Played().empty() && card.Played()[0].framesWritten > 0; }));
    // The synchronous flag makes the call return after the stop has taken effect, so the record
    // can be checked without polling.
    EXPECT_EQ(sink.Play("", SND_SYNC), TRUE);
    // Still one sound: an empty name must not fall back to the default sound as a missing file
    // does.
    ASSERT_EQ(card.Played().size(), 1u);
    EXPECT_TRUE(card.Played()[0].stopped);
}

TEST_F(SoundFileSinkTest, NoDeviceIsNoError) {
    card.SetPresent(false);
    working.Write("long.wav", WaveAt(8000, 5.0));
    const auto start = Clock::now();
    EXPECT_EQ(sink.Play("long.wav", SND_SYNC), TRUE);
    EXPECT_EQ(sink.Play("missing.wav", SND_SYNC), TRUE);
    // Waiting out the 5 second file would exceed this limit, so a failed open has to end the
    // request at once.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace posbench::sound
