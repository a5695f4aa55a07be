#include <cstdlib>
#include <string>

#include "platform/launch/launch.h"

namespace posbench::launch {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::string DriveCRoot() {
    if (std::string root = Variable("POSBENCH_DRIVE_C"); !root.empty()) return root;
    // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
    std::string data = Variable("XDG_DATA_HOME");
    if (data.empty() || data.front() != '/') {
        const std::string home = Variable("HOME");
        if (home.empty()) return {};
        data = home + "/.local/share";
    }
    return data + "/posbench/drive_c";
}

}  // namespace posbench::launch
