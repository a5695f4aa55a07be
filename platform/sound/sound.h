#pragma once
// PlaySoundA: wave files played by name. SND_ASYNC returns at once, SND_SYNC when the
// sound has played; a new request stops the one playing. The name is looked up in the
// working directory, then beside the program; a name not found plays the default
// sound. With no sound device there is silence and no error.
#include <string>

#include "platform/base/win_types.h"

struct HINSTANCE__;
using HMODULE = HINSTANCE__*;

constexpr DWORD SND_SYNC = 0x0000u;
constexpr DWORD SND_ASYNC = 0x0001u;

BOOL PlaySoundA(const char* name, HMODULE module, DWORD flags);

namespace posbench::sound {

// Where PlaySoundA sends its requests. The real one plays through the sound card; tests
// install a recorder.
class SoundSink {
  public:
    virtual ~SoundSink() = default;
    virtual BOOL Play(const std::string& name, DWORD flags) = 0;
};

// Installs the sink for every later request and returns the one it replaces; null
// restores the real player.
SoundSink* SetSoundSink(SoundSink* sink);

}  // namespace posbench::sound
