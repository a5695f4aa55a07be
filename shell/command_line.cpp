/*
 * Scans the arguments for a help or version request before a window is opened. The answer's
 * program name and version come from the program's own resources, and the returned 0 is the exit
 * code.
 */
#include "shell/command_line.h"

#include "platform/ui/program_text.h"

namespace posbench::shell {

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv,
                                       const ui::ResourceSet& resources,
                                       const std::string& summary) {
    const std::string command = ui::ProgramCommandName(resources);
    // Starts after the program's own name. The first recognised argument decides: "--ignored
    // --help" passes over the first word and prints the help, and "--version --help" prints only
    // the version.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            ui::ShowProgramText("Usage: " + command + " [--help | --version]\n" + summary +
                                    "\nIt opens its window and takes no other arguments. " +
                                    ui::PortNamesHelpLine(command),
                                resources.programName);
            return 0;
        }
        if (arg == "--version") {
            ui::ShowProgramText(resources.programName + " " + resources.version.fileVersion +
                                    " (posbench " POSBENCH_VERSION ")\n",
                                resources.programName);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace posbench::shell
