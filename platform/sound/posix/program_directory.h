#pragma once
// The directory that holds the running program, or empty when it cannot be told.
#include <string>

namespace posbench::sound {

std::string ProgramDirectory();

}  // namespace posbench::sound
