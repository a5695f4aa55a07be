#pragma once
// The directory that stands for drive C (DriveCRoot, in launch.h), and the mapping of
// paths onto it. Maps a Windows path on drive C ("c:\\pos\\drovak.exe") onto the directory that
// stands for drive C. Only absolute drive C paths map; a path that would climb out of the root
// ("..") maps to nothing, so a text can never name a file outside it.
#include <optional>
#include <string>
#include <string_view>

namespace posbench::launch {

std::optional<std::string> MapDriveCPath(std::string_view windowsPath, const std::string& root);

}  // namespace posbench::launch
