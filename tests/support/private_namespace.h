#pragma once
// A device namespace of the test's own: while the object lives, $POSBENCH_DEVICES names
// <root>/devices in a fresh temporary directory and $POSBENCH_LOCK_DIR <root>/locks, so
// no test sees or opens a real serial device or leaves a lock file behind. <root>/out is
// a place for what the test's programs write. The namespace directory itself is made by
// the first registration, as it is for a user.
#include <filesystem>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace posbench::testing {

class PrivateNamespace {
  private:
    TempDir temp_{"posbench-devices"};  // first, so that it is made before the paths below

  public:
    PrivateNamespace()
        : root(temp_.path()),
          dir(root + "/devices"),
          out(root + "/out"),
          lockDir(root + "/locks"),
          devicesEnv_("POSBENCH_DEVICES", dir),
          lockDirEnv_("POSBENCH_LOCK_DIR", lockDir) {
        std::filesystem::create_directories(out);
        std::filesystem::create_directories(lockDir);
    }
    PrivateNamespace(const PrivateNamespace&) = delete;
    PrivateNamespace& operator=(const PrivateNamespace&) = delete;

    const std::string root;     // the temporary directory that holds everything below
    const std::string dir;      // the namespace: $POSBENCH_DEVICES
    const std::string out;      // where the programs under test write their files
    const std::string lockDir;  // $POSBENCH_LOCK_DIR

  private:
    ScopedEnv devicesEnv_;
    ScopedEnv lockDirEnv_;
};

}  // namespace posbench::testing
