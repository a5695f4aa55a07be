#include "platform/ui/headless/sink_hooks.h"

namespace posbench::ui::testing {
posbench::launch::ProgramLauncher* InstallProgramLauncher(posbench::launch::ProgramLauncher* l) {
    return posbench::launch::SetProgramLauncher(l);
}
}  // namespace posbench::ui::testing
