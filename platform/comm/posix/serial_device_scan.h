#pragma once
// The machine's own serial devices, found in sysfs without opening any of them.
#include <string>
#include <vector>

namespace posbench::comm {

struct ScannedSerialDevice {
    std::string name;  // COM1, COM2, ...
    std::string node;  // /dev/ttyS0, /dev/ttyUSB0, ...
};

// Every tty under classDir (normally /sys/class/tty) that is backed by hardware: it has a
// "device" link (virtual consoles and pseudo-terminals have none), and, for ports of the
// serial core, a "type" other than 0 (a port with no UART behind it reads 0). The system
// console's tty (console/active) is left out: the tools must not talk into it. Numbered
// COM1, COM2, ... in this order: the ttyS ports by their number, then the others (USB
// adapters, modems, SoC UARTs) by name and number. Each node is devDir/<tty name>.
std::vector<ScannedSerialDevice> ScanSerialDevices(const std::string& classDir = "/sys/class/tty",
                                                   const std::string& devDir = "/dev");

}  // namespace posbench::comm
