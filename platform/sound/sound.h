#pragma once
// PlaySoundA: wave files played by name. What every port keeps:
// - SND_ASYNC returns at once; SND_SYNC (0) returns when the sound has played to its end
//   or was stopped. A new request stops the sound still playing. (On Linux a null or
//   empty name only stops it; the tools always give a name.)
// - A name with a directory part is taken as it is; a plain name is looked up in the
//   working directory at the time of the call, then beside the program (and, for an
//   installed program, in <prefix>/share/posbench).
// - A name that is not found, or a file that is no playable wave, plays the default
//   sound (a short tone): the tools do not suppress it.
// - module is not used. The result is TRUE for every request: with no sound device
//   there is silence and no error.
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

// Puts a sink in place for every request while the object lives, as a test does, and
// restores the one before it after; with none installed, the real player plays.
class ScopedSoundSink {
  public:
    explicit ScopedSoundSink(SoundSink& sink);
    ~ScopedSoundSink();
    ScopedSoundSink(const ScopedSoundSink&) = delete;
    ScopedSoundSink& operator=(const ScopedSoundSink&) = delete;

  private:
    SoundSink* m_previous;
};

}  // namespace posbench::sound
