#pragma once
// The text that tells the operator which line settings the printer port was given.
#include <string>

#include "platform/comm/comm.h"

namespace posbench::printer {

// "Parity: " names: None, Odd, Even, Mark, Space, else "Not Defined".
const char* ParityName(BYTE parity);
// "StopBits: " names: "1 stop bit", "1.5 stop bit", "2 stop bit", else "Not Defined".
const char* StopBitsName(BYTE stopBits);

// "Baud Rate: %d\nBits: %d\nParity: %s\nStopBits: %s" from the record.
std::string FormatLineSettingsReport(const DCB& dcb);

}  // namespace posbench::printer
