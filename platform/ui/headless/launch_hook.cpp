/*
 * Wraps the scoped launcher in a void pointer, whose deleter still destroys it.
 */
#include "platform/ui/headless/sink_hooks.h"

namespace posbench::ui::testing {
std::shared_ptr<void> InstallProgramLauncher(posbench::launch::ProgramLauncher& launcher) {
    return std::make_shared<posbench::launch::ScopedProgramLauncher>(launcher);
}
}  // namespace posbench::ui::testing
