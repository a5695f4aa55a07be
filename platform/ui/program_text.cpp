#include "platform/ui/program_text.h"

#include <cstdio>

namespace posbench::ui {

void ShowProgramText(const std::string& text, const std::string&) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace posbench::ui
