// Built when the program has no sound facility: nothing to record.
#include "platform/ui/headless/sink_hooks.h"

namespace posbench::ui::testing {
std::shared_ptr<void> InstallSoundSink(posbench::sound::SoundSink&) {
    return nullptr;
}
}  // namespace posbench::ui::testing
