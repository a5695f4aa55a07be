// Built when the program has no launch facility: nothing to record.
#include "platform/ui/headless/sink_hooks.h"

namespace posbench::ui::testing {
std::shared_ptr<void> InstallProgramLauncher(posbench::launch::ProgramLauncher&) {
    return nullptr;
}
}  // namespace posbench::ui::testing
