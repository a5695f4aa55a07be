#pragma once
// Finds the file of a sound name: a name with a directory part is taken as it is; a plain
// name is tried in each directory of the search list in turn.
#include <optional>
#include <string>
#include <vector>

namespace posbench::sound {

std::optional<std::string> FindSoundFile(const std::string& name,
                                         const std::vector<std::string>& directories);

}  // namespace posbench::sound
