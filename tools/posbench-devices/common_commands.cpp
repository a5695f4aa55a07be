/*
 * Looks at the first argument alone to answer help, --version and check; another word, or no
 * argument at all, returns nullopt so that the caller can tell nothing was printed.
 */
#include "tools/posbench-devices/common_commands.h"

#include <ostream>

#include "tools/posbench-devices/check_command.h"

namespace posbench::devices {

std::optional<int> RunCommonCommand(const std::vector<std::string>& args, const std::string& usage,
                                    const std::string& checkNote, std::ostream& out,
                                    std::ostream& err) {
    const std::string command = args.empty() ? "" : args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << usage;
        return 0;
    }
    if (command == "--version") {
        out << "posbench-devices " << POSBENCH_VERSION << "\n";
        return 0;
    }
    if (command != "check") return std::nullopt;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // A lone help word is answered here; with more arguments beside it, everything goes to
    // RunCheckCommand untouched.
    if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
        out << kCheckUsage << checkNote;
        return 0;
    }
    return RunCheckCommand(rest, out, err);
}

}  // namespace posbench::devices
