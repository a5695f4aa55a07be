#pragma once
// Helpers of the launch tests: a private drive C, waiting with a generous bound, reading
// files, and looking for zombie children in /proc.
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

namespace posbench::launch::testing {

// A temporary directory that stands for drive C while the object lives.
class PrivateDriveC {
  public:
    PrivateDriveC() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "posbench-launch-XXXXXX").string();
        base_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string{};
        root_ = base_ + "/drive_c";
        std::filesystem::create_directories(root_ + "/pos");
        setenv("POSBENCH_DRIVE_C", root_.c_str(), 1);
    }
    ~PrivateDriveC() {
        unsetenv("POSBENCH_DRIVE_C");
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
    PrivateDriveC(const PrivateDriveC&) = delete;
    PrivateDriveC& operator=(const PrivateDriveC&) = delete;

    const std::string& base() const { return base_; }  // the directory that holds the root
    const std::string& root() const { return root_; }
    std::string pos() const { return root_ + "/pos"; }

  private:
    std::string base_;
    std::string root_;
};

inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
        const std::string stat = ReadFile(entry.path().string() + "/stat");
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
