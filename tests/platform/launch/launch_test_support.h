#pragma once
// Helpers of the launch tests: a private drive C, the lines of a text, and looking for
// zombie children in /proc.
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/read_text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/timing.h"

namespace posbench::launch::testing {

// A temporary directory that stands for drive C while the object lives.
class PrivateDriveC {
  public:
    PrivateDriveC() : root_(base_.path() + "/drive_c"), driveEnv_("POSBENCH_DRIVE_C", root_) {
        std::filesystem::create_directories(root_ + "/pos");
    }
    PrivateDriveC(const PrivateDriveC&) = delete;
    PrivateDriveC& operator=(const PrivateDriveC&) = delete;

    const std::string& base() const { return base_.path(); }  // the directory that holds the root
    const std::string& root() const { return root_; }
    std::string pos() const { return root_ + "/pos"; }

  private:
    posbench::testing::TempDir base_{"posbench-launch"};
    std::string root_;
    posbench::testing::ScopedEnv driveEnv_;
};

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Children of this process that have ended and not been collected.
inline std::vector<pid_t> ZombieChildren() {
    std::vector<pid_t> zombies;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string stat = posbench::testing::ReadText(entry.path().string() + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size()) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (state == 'Z' && parent == getpid())
            zombies.push_back(std::stoi(entry.path().filename()));
    }
    return zombies;
}

}  // namespace posbench::launch::testing
