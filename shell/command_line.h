#pragma once
// The tools take no command line, but answer the two questions every desktop program
// answers, --help and --version, without opening their window. Any other argument is
// ignored.
#include <optional>
#include <string>

#include "platform/ui/resources.h"

namespace posbench::shell {

// When an argument asks for help or the version, prints the answer and gives the exit
// code; otherwise nothing, and the program opens its window. summary says in a line or
// two what the program does.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv,
                                       const ui::ResourceSet& resources,
                                       const std::string& summary);

}  // namespace posbench::shell
