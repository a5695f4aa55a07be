#pragma once
// The words posbench-devices answers alike on every system: help, --version, and check
// with its own --help.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace posbench::devices {

// usage is what help prints; checkNote follows check's own usage text. The exit code
// when args name one of those commands, nothing otherwise.
std::optional<int> RunCommonCommand(const std::vector<std::string>& args, const std::string& usage,
                                    const std::string& checkNote, std::ostream& out,
                                    std::ostream& err);

}  // namespace posbench::devices
