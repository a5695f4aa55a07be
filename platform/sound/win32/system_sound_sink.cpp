/*
 * Forwards name and flags to the Windows player through one stateless sink, created at the first
 * request and shared by all callers.
 */
#include "platform/sound/system_sound_sink.h"

#include "platform/sound/win32/winmm_calls.h"

namespace posbench::sound {
namespace {

class WinmmSink : public SoundSink {
  public:
    BOOL Play(const std::string& name, DWORD flags) override {
        return win32::PlaySoundA(name.c_str(), flags);
    }
};

}  // namespace

SoundSink& SystemSoundSink() {
    static WinmmSink sink;
    return sink;
}

}  // namespace posbench::sound
