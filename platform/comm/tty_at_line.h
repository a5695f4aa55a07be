#pragma once
// Opening a terminal that exists at a line given as a DCB, for a program that serves on
// it rather than one that opens a COM name: the device's end of a null-modem cable, or
// the host end of a virtual machine's serial port. The line is set by the same
// conversion the tools use on their own side.
#include <string>

#include "platform/comm/comm_records.h"

namespace posbench::comm {

enum class TtyAtLineFailure {
    kNone,
    kOpen,          // the open failed: errorNumber says why
    kNotATerminal,  // a file or a device that is no terminal
    kHeld,          // another program holds its advisory lock
    kLineRefused,   // no terminal could hold the line
    kLineFailed     // the terminal refused it: errorNumber says why
};

struct TtyAtLine {
    int fd = -1;  // the caller's to close; -1 on failure
    TtyAtLineFailure failure = TtyAtLineFailure::kNone;
    int errorNumber = 0;
    // The terminal quietly keeps a framing of its own (a pseudo-terminal holds none).
    bool framingKept = false;
};

// Opens path non-blocking, never as the controlling terminal, takes its advisory lock
// (the tools take the same one, so they refuse it while it is held), sets dcb and
// discards the input it held.
TtyAtLine OpenTtyAtLine(const std::string& path, const DCB& dcb);

}  // namespace posbench::comm
