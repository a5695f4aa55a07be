#include <atomic>
#include <chrono>
#include <memory>

#include "platform/base/startup_gate.h"
#include "platform/sound/alsa/alsa_sound_output.h"
#include "platform/sound/posix/program_directory.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_file_sink.h"
#include "platform/sound/sound_player.h"

namespace posbench::sound {
namespace {

std::atomic<SoundSink*> g_sink{nullptr};
constexpr std::chrono::milliseconds kStartupGateLimit{1000};

SoundSink& CardSink() {
    // Opening the card (ALSA reads its whole configuration) waits for the first window
    // to paint: the sound thread would otherwise slow the window's start-up.
    static SoundPlayer player([] {
        WaitForStartupGate(kStartupGateLimit);
        return std::make_unique<AlsaSoundOutput>();
    });
    // The working directory is read at each request; the program's own directory once.
    static const std::string programDirectory = ProgramDirectory();
    static SoundFileSink sink(player, [] {
        return std::vector<std::string>{".", programDirectory};
    });
    return sink;
}

}  // namespace

SoundSink* SetSoundSink(SoundSink* sink) {
    return g_sink.exchange(sink);
}

}  // namespace posbench::sound

BOOL PlaySoundA(const char* name, HMODULE /*module*/, DWORD flags) {
    using namespace posbench::sound;
    SoundSink* sink = g_sink.load();
    return (sink != nullptr ? *sink : CardSink()).Play(name != nullptr ? name : "", flags);
}
