#pragma once
// The launcher that really starts programs: posix_spawn with drive C mapped on Linux
// (posix/spawn_launcher.h), the system's ShellExecuteA on Windows.
#include "platform/launch/launch.h"

namespace posbench::launch {
ProgramLauncher& SystemLauncher();
}
