/*
 * Drives the player with silent sounds on a fake card and checks who waits, who is cut off and
 * what the card was asked to do. Requests come from the test's thread, and once from a second one,
 * while playing goes on after an asynchronous call has returned. The fake sleeps for each buffer's
 * length, so real time passes, and the limits leave room for a slow machine. Different sample
 * rates tell two sounds of one test apart.
 */
#include "platform/sound/sound_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/sound/fake_sound_output.h"

namespace posbench::sound {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::FakeSoundCard;
using testing::Silence;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The card comes first and so is destroyed last, because the player's outputs write into its
// records until the player has ended.
class SoundPlayerTest : public ::testing::Test {
  protected:
    FakeSoundCard card;
    SoundPlayer player{card.Factory()};
};

TEST_F(SoundPlayerTest, WaitingRequestReturnsOnlyWhenTheSoundHasPlayed) {
    const auto sound = Silence(8000, 0.4);
    const auto start = Clock::now();
    player.Play(sound, true);
    // 0.4 seconds at 8000 frames a second is 3200 frames; 0.35 allows for small timing
    // differences.
    EXPECT_GE(SecondsSince(start), 0.35);
    const auto played = card.Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].framesWritten, sound->FrameCount());
    EXPECT_TRUE(played[0].playedToEnd);
    EXPECT_FALSE(played[0].stopped);
}

TEST_F(SoundPlayerTest, AsynchronousRequestReturnsAtOnceAndPlaysOn) {
    const auto sound = Silence(8000, 0.6);
    const auto start = Clock::now();
    player.Play(sound, false);
    EXPECT_LT(SecondsSince(start), 0.3);
    // It goes on playing after the call returned.
    for (int i = 0; i < 500 && !(card.Played().size() == 1 && card.Played()[0].playedToEnd); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    const auto played = card.Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].framesWritten, sound->FrameCount());
}

TEST_F(SoundPlayerTest, NewRequestStopsTheSoundPlaying) {
    const auto longSound = Silence(8000, 3.0);
    const auto shortSound = Silence(11025, 0.1);
    player.Play(longSound, false);
    // Gives the long sound time to reach the card; if it were replaced before opening, the card
    // would record one sound and not two.
    std::this_thread::sleep_for(150ms);
    const auto start = Clock::now();
    player.Play(shortSound, true);
    // The rest of the long sound would take almost 3 seconds, so staying under 1.5 shows that it
    // was cut off and not waited for.
    EXPECT_LT(SecondsSince(start), 1.5);

    const auto played = card.Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].format.samplesPerSecond, 8000u);
    EXPECT_TRUE(played[0].stopped);
    EXPECT_FALSE(played[0].playedToEnd);
    // Fewer frames than the sound holds: the stop came in the middle and the remainder was not
    // written.
    EXPECT_LT(played[0].framesWritten, longSound->FrameCount());
    EXPECT_EQ(played[1].format.samplesPerSecond, 11025u);
    EXPECT_TRUE(played[1].playedToEnd);
}

TEST_F(SoundPlayerTest, WaiterIsReleasedWhenALaterRequestCutsItsSoundOff) {
    const auto start = Clock::now();
    // The waiting call blocks its caller, so it runs in a second thread while this one sends the
    // request that replaces its sound.
    std::thread waiter([&] { player.Play(Silence(8000, 5.0), true); });
    std::this_thread::sleep_for(150ms);
    player.Play(Silence(11025, 0.05), false);
    waiter.join();
    // Left alone the waiter would be held for 5 seconds; the limit covers its early release and
    // the join.
    EXPECT_LT(SecondsSince(start), 2.5);
}

TEST_F(SoundPlayerTest, StopEndsTheSoundPlaying) {
    player.Play(Silence(8000, 5.0), false);
    std::this_thread::sleep_for(100ms);
    const auto start = Clock::now();
    player.Stop();
    // A null sound with waiting set serves as a barrier, so the stopped flag can be read right
    // after it.
    player.Play(nullptr, true);  // returns once nothing plays any more
    EXPECT_LT(SecondsSince(start), 1.5);
    const auto played = card.Played();
    // The null request opened no output of its own, so the stopped sound is the single record.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].stopped);
}

TEST_F(SoundPlayerTest, NoDeviceMeansSilenceWithoutWaiting) {
    card.SetPresent(false);
    const auto start = Clock::now();
    player.Play(Silence(8000, 3.0), true);
    // Nothing opens, so the waiting request must be released by the failure and not after the
    // sound's 3 seconds.
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_TRUE(card.Played().empty());
}

TEST(SoundPlayer, EndingThePlayerCutsItsSoundOff) {
    FakeSoundCard card;
    const auto start = Clock::now();
    {
        // The inner block destroys the player while its sound is playing; the card lives on
        // outside so that its record can still be read.
        SoundPlayer player(card.Factory());
        player.Play(Silence(8000, 5.0), false);
        std::this_thread::sleep_for(100ms);
    }
    // Includes the time the player's destructor took, which must not be the rest of the 5 second
    // sound.
    EXPECT_LT(SecondsSince(start), 2.0);
    ASSERT_EQ(card.Played().size(), 1u);
    EXPECT_TRUE(card.Played()[0].stopped);
}

}  // namespace
}  // namespace posbench::sound
