#pragma once
// The line a USB serial device holds, followed request by request from what its device
// end received: the rate, the frame and the handshakes as each chip's registers (or the
// ACM line coding) say them.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/kernel/chip_request.h"
#include "tests/kernel/offered_settings.h"

namespace posbench::kernel {

struct DeviceLine {
    unsigned baud = 0;
    unsigned dataBits = 0;
    char parity = '?';
    std::string stopBits = "?";
    bool rtsCts = false;
    bool dtrDsr = false;
    bool xonXoff = false;
    // The modem's outputs as last set, -1 before any request set them.
    int dtr = -1;
    int rts = -1;

    std::string Text() const;
    // Whether the line is the one asked for: the rate within 3 %, the rest exactly.
    bool Is(const Setting& asked) const;
};

// Follows one request of the given model ("acm", "cp210x", "ch341", "pl2303").
void Follow(const std::string& model, const ControlRequest& request, DeviceLine& line);

inline DeviceLine LineAfter(const std::string& model, const std::vector<ControlRequest>& requests) {
    DeviceLine line;
    for (const ControlRequest& r : requests) Follow(model, r, line);
    return line;
}

}  // namespace posbench::kernel
