/*
 * Type-erases the scoped sink; the shared pointer still runs its real destructor.
 */
#include "platform/ui/headless/sink_hooks.h"

namespace posbench::ui::testing {
std::shared_ptr<void> InstallSoundSink(posbench::sound::SoundSink& sink) {
    return std::make_shared<posbench::sound::ScopedSoundSink>(sink);
}
}  // namespace posbench::ui::testing
