#pragma once
// The launcher that really starts programs: the drive C paths are mapped under
// DriveCRoot(), the program is started directly with an argument vector (program path,
// then the split parameters) in the mapped working directory, with standard input from
// /dev/null and none of our other descriptors, and is reaped in the background. The
// show command has no meaning here: the programs started have no window.
#include "platform/launch/launch.h"

namespace posbench::launch {

class SpawnLauncher : public ProgramLauncher {
  public:
    HINSTANCE Launch(const LaunchRequest& request) override;
};

}  // namespace posbench::launch
