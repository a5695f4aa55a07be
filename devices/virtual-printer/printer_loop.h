#pragma once
// The virtual printer at work on its line: it reads what the tool sends while it is
// ready (never past its busy budget), shows the tool when it stops and resumes reading,
// answers on the same line, and ends a ticket when a connection closes.
#include <string>

#include "devices/line/device_line.h"
#include "devices/virtual-printer/printer_options.h"
#include "devices/virtual-printer/printer_readiness.h"
#include "devices/virtual-printer/printer_session.h"

namespace posbench::vprinter {

enum class LoopEnd {
    kStopped,  // a stop signal came on stopFd
    kLineGone  // the line went away; it is closed and the session finished
};

// Serves until one of the ends; stopFd is readable when the printer is to stop.
LoopEnd ServeLine(posbench::line::DeviceLine& line, PrinterSession& session,
                  PrinterReadiness& readiness, const PrinterOptions& options, int stopFd);

// One line of the printer's log, on standard output.
void LogLine(const std::string& line);

}  // namespace posbench::vprinter
