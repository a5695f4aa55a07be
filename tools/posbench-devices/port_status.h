#pragma once
// A printer port's own status, as the printer class reports it for a USB printer or a
// parallel port: whether the printer is selected (online), out of paper, or signals an
// error. It is read from the port, without asking the printer anything, so it tells
// these even of a printer that answers no DLE EOT.
#include <string>
#include <vector>

namespace posbench::devices {

struct PortStatus {
    bool offline = false;
    bool paperOut = false;
    bool error = false;
    // The printer cannot print while any of them holds.
    bool Fault() const { return offline || paperOut || error; }
    // "online", "offline, paper out, error".
    std::string Words() const;
    // The words of the conditions in force: "offline", "paper out", "error".
    std::vector<std::string> Conditions() const;
};

}  // namespace posbench::devices
