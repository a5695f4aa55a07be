#include "shell/command_line.h"

#include <cstdio>

namespace posbench::shell {

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv,
                                       const ui::ResourceSet& resources,
                                       const std::string& summary) {
    const std::string command = ui::ProgramCommandName(resources);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf(
                "Usage: %s [--help | --version]\n%s\n"
                "It opens its window and takes no other arguments. The COM names it\n"
                "offers are those of posbench-devices list. See %s(1).\n",
                command.c_str(), summary.c_str(), command.c_str());
            return 0;
        }
        if (arg == "--version") {
            std::printf("%s %s (posbench %s)\n", resources.programName.c_str(),
                        resources.version.fileVersion.c_str(), POSBENCH_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace posbench::shell
