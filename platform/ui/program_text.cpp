#include "platform/ui/program_text.h"

#include <cstdio>

namespace posbench::ui {

void ShowProgramText(const std::string& text, const std::string&) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

std::string PortNamesHelpLine(const std::string& command) {
    return "The COM names it\noffers are those of posbench-devices list. See " + command + "(1).\n";
}

}  // namespace posbench::ui
