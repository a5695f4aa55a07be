#include <atomic>

#include "platform/sound/sound.h"
#include "platform/sound/system_sound_sink.h"

namespace posbench::sound {
namespace {

std::atomic<SoundSink*> g_sink{nullptr};

}  // namespace

SoundSink* SetSoundSink(SoundSink* sink) {
    return g_sink.exchange(sink);
}

}  // namespace posbench::sound

BOOL PlaySoundA(const char* name, HMODULE /*module*/, DWORD flags) {
    using namespace posbench::sound;
    SoundSink* sink = g_sink.load();
    return (sink != nullptr ? *sink : SystemSoundSink()).Play(name != nullptr ? name : "", flags);
}
