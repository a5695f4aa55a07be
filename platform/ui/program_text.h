#pragma once
// Text a program gives outside its window: its answers to --help and --version. It goes
// to standard output; a Windows program, which has no console of its own, writes to
// the console it was started from, or shows the text in a message box when there is
// none (started from the desktop).
#include <string>

namespace posbench::ui {

// `caption` titles the message box where one is shown.
void ShowProgramText(const std::string& text, const std::string& caption);

// The help text's line on where the COM names the program offers come from, for program
// `command`.
std::string PortNamesHelpLine(const std::string& command);

}  // namespace posbench::ui
