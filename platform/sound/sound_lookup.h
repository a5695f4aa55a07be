#pragma once
// Finds the file of a sound name: a name with a directory part is taken as it is; a plain
// name is tried in each directory of the search list in turn.
#include <optional>
#include <string>
#include <vector>

namespace posbench::sound {

// Where a program looks for its sounds: the working directory, the program's own
// directory, then the data folder of an installed program, <prefix>/share/posbench for a
// program in <prefix>/bin. An unknown program directory leaves only the working directory.
std::vector<std::string> SoundSearchPath(const std::string& programDirectory);

std::optional<std::string> FindSoundFile(const std::string& name,
                                         const std::vector<std::string>& directories);

}  // namespace posbench::sound
