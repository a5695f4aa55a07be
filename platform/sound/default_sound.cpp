/*
 * Synthesizes the fallback tone on the first call and hands every caller the same read-only sound.
 */
#include "platform/sound/default_sound.h"

#include "platform/sound/tone_synth.h"

namespace posbench::sound {

std::shared_ptr<const WaveSound> DefaultSound() {
    // A static's initializer runs once even when threads race here; later calls only copy the
    // pointer.
    static const std::shared_ptr<const WaveSound> sound = [] {
        constexpr uint32_t kRate = 22050;
        const Tone tone{.start = 0,
                        .length = 0.25,
                        .frequency = 740,
                        .level = 0.45,
                        .decay = 9,
                        .overtone = 0.2};
        return std::make_shared<const WaveSound>(
            MonoSound(SynthesizeTones({tone}, 0.25, kRate), kRate));
    }();
    return sound;
}

}  // namespace posbench::sound
