#include "platform/sound/alsa/alsa_library.h"

#include <dlfcn.h>

#include <optional>

namespace posbench::sound {
namespace {

// The library's run-time name (its development link is not installed on users' machines).
constexpr char kLibraryName[] = "libasound.so.2";

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<AlsaLibrary> Load() {
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    AlsaLibrary calls{};
    const bool complete =
        Find(library, "snd_lib_error_set_handler", calls.setErrorHandler) &&
        Find(library, "snd_pcm_open", calls.open) && Find(library, "snd_pcm_close", calls.close) &&
        Find(library, "snd_pcm_nonblock", calls.nonblock) &&
        Find(library, "snd_pcm_set_params", calls.setParams) &&
        Find(library, "snd_pcm_writei", calls.writei) &&
        Find(library, "snd_pcm_recover", calls.recover) &&
        Find(library, "snd_pcm_drain", calls.drain) && Find(library, "snd_pcm_drop", calls.drop) &&
        Find(library, "snd_pcm_state", calls.state);
    if (!complete) {
        ::dlclose(library);
        return std::nullopt;
    }
    return calls;
}

}  // namespace

const AlsaLibrary* LoadAlsaLibrary() {
    // Kept loaded once found: unloading would cost the next sound the start-up again.
    static const std::optional<AlsaLibrary> library = Load();
    return library ? &*library : nullptr;
}

}  // namespace posbench::sound
