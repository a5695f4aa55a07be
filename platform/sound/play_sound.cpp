/*
 * Sends each request to the sink held in one atomic pointer, or to the system's sink while that
 * pointer is null.
 */
#include <atomic>

#include "platform/sound/sound.h"
#include "platform/sound/system_sound_sink.h"

namespace posbench::sound {
namespace {

std::atomic<SoundSink*> g_sink{nullptr};

}  // namespace

ScopedSoundSink::ScopedSoundSink(SoundSink& sink) : m_previous(g_sink.exchange(&sink)) {}

ScopedSoundSink::~ScopedSoundSink() {
    // Nested scopes must end in reverse order, or an ended sink comes back.
    g_sink.store(m_previous);
}

}  // namespace posbench::sound

BOOL PlaySoundA(const char* name, HMODULE /*module*/, DWORD flags) {
    using namespace posbench::sound;
    SoundSink* sink = g_sink.load();
    return (sink != nullptr ? *sink : SystemSoundSink()).Play(name != nullptr ? name : "", flags);
}
