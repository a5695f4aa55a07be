#pragma once
// One readable log line per decoded command:
// "000012  1B 21 31  ESC ! 49  font B, double height, double width".
#include <string>

#include "devices/virtual-printer/escpos_command.h"

namespace posbench::vprinter {

// The names of the print modes that an ESC ! byte selects: "font B, emphasized".
std::string DescribePrintMode(uint8_t mode);

// The log line of a command, without its line end.
std::string FormatCommandLine(const Command& command);

}  // namespace posbench::vprinter
