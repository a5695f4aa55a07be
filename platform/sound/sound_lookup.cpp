#include "platform/sound/sound_lookup.h"

#include <sys/stat.h>

namespace posbench::sound {
namespace {

// A plain stat rather than std::filesystem: Corvane looks its welcome sound up at start,
// and the library's file system code would be paged in for this alone.
bool IsFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::vector<std::string> SoundSearchPath(const std::string& programDirectory) {
    if (programDirectory.empty()) return {"."};
    // The program's folder's parent, as in /usr/bin and /usr/share.
    std::string prefix = programDirectory;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    const std::size_t slash = prefix.rfind('/');
    prefix = slash == std::string::npos ? "." : prefix.substr(0, slash);
    return {".", programDirectory, prefix + "/share/posbench"};
}

std::optional<std::string> FindSoundFile(const std::string& name,
                                         const std::vector<std::string>& directories) {
    if (name.empty()) return std::nullopt;
    // A name with a folder in it is taken as it stands.
    if (name.find('/') != std::string::npos) {
        if (IsFile(name)) return name;
        return std::nullopt;
    }
    for (const std::string& directory : directories) {
        if (directory.empty()) continue;
        const std::string candidate =
            directory.back() == '/' ? directory + name : directory + "/" + name;
        if (IsFile(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace posbench::sound
