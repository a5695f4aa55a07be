#include "platform/sound/sound_lookup.h"

#include <filesystem>
#include <system_error>

namespace posbench::sound {
namespace {

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::vector<std::string> SoundSearchPath(const std::string& programDirectory) {
    if (programDirectory.empty()) return {"."};
    const std::filesystem::path shared =
        std::filesystem::path(programDirectory) / ".." / "share" / "posbench";
    return {".", programDirectory, shared.lexically_normal().string()};
}

std::optional<std::string> FindSoundFile(const std::string& name,
                                         const std::vector<std::string>& directories) {
    if (name.empty()) return std::nullopt;
    const std::filesystem::path path(name);
    if (path.has_parent_path()) {
        if (IsFile(path)) return path.string();
        return std::nullopt;
    }
    for (const std::string& directory : directories) {
        if (directory.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(directory) / path;
        if (IsFile(candidate)) return candidate.string();
    }
    return std::nullopt;
}

}  // namespace posbench::sound
