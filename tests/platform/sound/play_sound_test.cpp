/*
 * Follows PlaySoundA at its two ends: which sink gets a request, and how the real player and ALSA
 * output behave with and without a device. Recording sinks replace the player in the first test,
 * so nothing sounds there. The other tests use the real code and check that it returns in time,
 * and where a device may be missing, that it writes nothing to standard error.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/sound/alsa/alsa_sound_output.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_player.h"

namespace posbench::sound {
namespace {

class RecordingSink : public SoundSink {
  public:
    struct Request {
        std::string name;
        DWORD flags;
        // Lets whole lists of requests be compared in one expectation, which checks count, order
        // and flags together.
        bool operator==(const Request&) const = default;
    };
    BOOL Play(const std::string& name, DWORD flags) override {
        requests.push_back({name, flags});
        return TRUE;
    }
    std::vector<Request> requests;
};

TEST(PlaySound, SendsEveryRequestToTheInstalledSinkUntilItsScopeEnds) {
    // The recorders must outlive the scopes that install them, so they come first.
    RecordingSink outer;
    RecordingSink recorder;
    const ScopedSoundSink outerInstalled(outer);
    {
        const ScopedSoundSink installed(recorder);
        EXPECT_EQ(PlaySoundA("nocomm.wav", nullptr, SND_SYNC), TRUE);
        EXPECT_EQ(PlaySoundA("message.wav", nullptr, SND_ASYNC), TRUE);
        // A null name reaches the sink as an empty string, as the expected list below shows.
        EXPECT_EQ(PlaySoundA(nullptr, nullptr, SND_ASYNC), TRUE);
    }
    EXPECT_EQ(PlaySoundA("after.wav", nullptr, SND_ASYNC), TRUE);
    EXPECT_EQ(recorder.requests,
              (std::vector<RecordingSink::Request>{
                  {"nocomm.wav", SND_SYNC}, {"message.wav", SND_ASYNC}, {"", SND_ASYNC}}));
    EXPECT_EQ(outer.requests, (std::vector<RecordingSink::Request>{{"after.wav", SND_ASYNC}}))
        << "the sink installed before is back in place";
}

// With a sound card this plays the short default tone; without one it is silent. Either
// way the call succeeds, soon, and prints nothing.
TEST(PlaySound, RealPlayerSucceedsQuietlyWithOrWithoutASoundCard) {
    ::testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PlaySoundA("posbench-no-such-sound.wav", nullptr, SND_SYNC), TRUE);
    // The bound is generous because a real card plays the tone to its end before a synchronous
    // call returns.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(AlsaSoundOutput, MissingDeviceFailsToOpenQuietly) {
    ::testing::internal::CaptureStderr();
    AlsaSoundOutput output("posbench_no_such_device");
    EXPECT_FALSE(output.Open(WaveFormat{1, 22050, 16}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// ALSA's null device takes the frames without a card: the whole path from opening to
// draining runs, and a waiting request comes back.
TEST(AlsaSoundOutput, PlaysThroughTheNullDeviceToTheEnd) {
    SoundPlayer player([] { return std::make_unique<AlsaSoundOutput>("null"); });
    auto sound = std::make_shared<WaveSound>();
    sound->format = WaveFormat{2, 44100, 16};
    // One second at 44100 frames of 4 bytes (two channels of 16 bits) is 176400 bytes; half of
    // that, 88200, is 0.5 seconds.
    sound->samples.assign(44100 * 4 / 2, 0);
    const auto start = std::chrono::steady_clock::now();
    player.Play(sound, true);
    // Played without waiting between two waiting requests, so the last call has to return even if
    // this sound is still under way.
    player.Play(sound, false);
    player.Play(sound, true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace posbench::sound
