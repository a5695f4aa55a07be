#pragma once
// The device end of three USB serial chips, as far as their Linux drivers ask: the
// answers to the control requests each driver sends at probe, on a line change and for
// the modem lines, from what the drivers' own sources read back. The model holds what
// was written, so a read-back finds it, and says the modem's inputs (CTS, DSR, DCD) are
// up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/kernel/chip_request.h"
#include "tests/kernel/usb_gadget.h"

namespace posbench::kernel {

class ChipModel {
  public:
    virtual ~ChipModel() = default;
    virtual GadgetIds Ids() const = 0;
    // Whether the chip has an interrupt endpoint for modem status, and the packet on it.
    virtual std::vector<std::uint8_t> StatusPacket() const { return {}; }
    // The data stage of a request to the host; nullopt stalls it.
    virtual std::optional<std::vector<std::uint8_t>> Answer(const ControlRequest& request) = 0;
    // A request to the device, its data stage included.
    virtual void Take(const ControlRequest&) {}
};

// "cp210x", "ch341" or "pl2303"; nullptr for another name.
std::unique_ptr<ChipModel> MakeChipModel(const std::string& chip);

}  // namespace posbench::kernel
