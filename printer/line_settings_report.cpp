#include "printer/line_settings_report.h"

#include <cstdio>

#include "serial/line_settings.h"

namespace posbench::printer {

std::string FormatLineSettingsReport(const DCB& dcb) {
    char text[160];
    std::snprintf(text, sizeof text, "Baud Rate: %d\nBits: %d\nParity: %s\nStopBits: %s",
                  static_cast<int>(dcb.BaudRate), static_cast<int>(dcb.ByteSize),
                  serial::ParityName(dcb.Parity), serial::StopBitsName(dcb.StopBits));
    return text;
}

}  // namespace posbench::printer
