#include "platform/launch/system_launcher.h"

#include "platform/launch/posix/spawn_launcher.h"

namespace posbench::launch {
ProgramLauncher& SystemLauncher() {
    static SpawnLauncher spawner;
    return spawner;
}
}  // namespace posbench::launch
