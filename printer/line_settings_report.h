#pragma once
// The text that tells the operator which line settings the printer port was given.
#include <string>

#include "platform/comm/comm.h"

namespace posbench::printer {

// "Baud Rate: %d\nBits: %d\nParity: %s\nStopBits: %s" from the record.
std::string FormatLineSettingsReport(const DCB& dcb);

}  // namespace posbench::printer
