#include "platform/launch/drive_path.h"

#include <cstdlib>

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

std::optional<std::string> MapDriveCPath(std::string_view windowsPath, const std::string& root) {
    if (root.empty() || windowsPath.size() < 3) return std::nullopt;
    if ((windowsPath[0] != 'c' && windowsPath[0] != 'C') || windowsPath[1] != ':') {
        return std::nullopt;
    }
    // "c:name" is relative to drive C's current directory, which this platform does not keep.
    if (windowsPath[2] != '\\' && windowsPath[2] != '/') return std::nullopt;

    std::string mapped = root;
    while (mapped.size() > 1 && mapped.back() == '/') mapped.pop_back();
    std::string_view rest = windowsPath.substr(3);
    while (!rest.empty()) {
        const size_t end = rest.find_first_of("\\/");
        const std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        if (part.find('\0') != std::string_view::npos) return std::nullopt;
        if (mapped.back() != '/') mapped += '/';
        mapped += part;
    }
    return mapped;
}

}  // namespace posbench::launch
