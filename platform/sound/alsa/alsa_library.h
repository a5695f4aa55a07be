#pragma once
// The few functions of the sound library the player calls, found when the first sound
// plays rather than when the program starts: a program that plays nothing never maps
// the library or reads its configuration, and a machine without the library is silent
// rather than unable to start the tools.
#include <alsa/asoundlib.h>

namespace posbench::sound {

struct AlsaLibrary {
    decltype(&snd_lib_error_set_handler) setErrorHandler;
    decltype(&snd_pcm_open) open;
    decltype(&snd_pcm_close) close;
    decltype(&snd_pcm_nonblock) nonblock;
    decltype(&snd_pcm_set_params) setParams;
    decltype(&snd_pcm_writei) writei;
    decltype(&snd_pcm_recover) recover;
    decltype(&snd_pcm_drain) drain;
    decltype(&snd_pcm_drop) drop;
    decltype(&snd_pcm_state) state;
};

// The library, loaded on the first call and kept for the rest of the program; null when
// it is not installed or lacks one of the functions.
const AlsaLibrary* LoadAlsaLibrary();

}  // namespace posbench::sound
