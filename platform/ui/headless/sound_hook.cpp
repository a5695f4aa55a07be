#include "platform/ui/headless/sink_hooks.h"

namespace posbench::ui::testing {
posbench::sound::SoundSink* InstallSoundSink(posbench::sound::SoundSink* sink) {
    return posbench::sound::SetSoundSink(sink);
}
}  // namespace posbench::ui::testing
