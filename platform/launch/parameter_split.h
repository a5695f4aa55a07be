#pragma once
// Splits the parameters of a program start into arguments: blanks and tabs separate
// arguments, a double-quoted stretch keeps its blanks (the quotes themselves are
// dropped), and nothing else is special. "1" gives the one argument "1"; an empty text
// gives none.
#include <string>
#include <string_view>
#include <vector>

namespace posbench::launch {

std::vector<std::string> SplitParameters(std::string_view parameters);

}  // namespace posbench::launch
