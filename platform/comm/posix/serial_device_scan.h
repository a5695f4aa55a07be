#pragma once
// The machine's own serial and printer-class devices, found in sysfs without opening any
// of them.
#include <string>
#include <vector>

namespace posbench::comm {

struct ScannedSerialDevice {
    std::string name;  // COM1, COM2, ... or LPT1, LPT2, ...
    std::string node;  // /dev/ttyS0, /dev/ttyUSB0, /dev/lp0, /dev/usb/lp0, ...
};

// Every tty under classDir (normally /sys/class/tty) that is backed by hardware: it has a
// "device" link (virtual consoles and pseudo-terminals have none), and, for ports of the
// serial core, a "type" other than 0 (a port with no UART behind it reads 0). The system
// console's tty (console/active) is left out: the tools must not talk into it. Numbered
// COM1, COM2, ... in this order: the ttyS ports by their number, then the others (USB
// adapters, modems, SoC UARTs) by name and number. Each node is devDir/<tty name>.
std::vector<ScannedSerialDevice> ScanSerialDevices(const std::string& classDir = "/sys/class/tty",
                                                   const std::string& devDir = "/dev");

// The printer-class devices, numbered LPT1, LPT2, ... as Windows names printer ports: the
// parallel ports of the lp driver (parallelDir/lpN, node devDir/lpN) first, then the USB
// printers of usblp (usbDir/lpN, node devDir/usb/lpN), each group by number. usbDir is the
// usbmisc class, which also holds other drivers' devices (hiddev...): only lpN counts.
std::vector<ScannedSerialDevice> ScanPrinterDevices(
    const std::string& parallelDir = "/sys/class/printer",
    const std::string& usbDir = "/sys/class/usbmisc", const std::string& devDir = "/dev");

// The machine's own ports as the automatic namespace offers them: the serial devices,
// then the printer-class ones.
std::vector<ScannedSerialDevice> ScanMachineDevices();

}  // namespace posbench::comm
