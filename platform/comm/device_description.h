#pragma once
// What a technician needs to tell one device node from another, read from sysfs without
// opening the device: for a USB serial port its driver, USB vendor:product and serial
// number ("ch341 1a86:7523 serial A1B2"); for a printer-class device its maker and model
// from the IEEE 1284 ID ("Acme TM-100"). "" for anything else, or when sysfs says nothing.
#include <string>

namespace posbench::comm {

// node is a device node under devDir, or a link to one (/dev/serial/by-id/...).
// classDir is the sysfs class folder (normally /sys/class) holding tty, printer and
// usbmisc.
std::string DescribeDeviceNode(const std::string& node, const std::string& classDir = "/sys/class",
                               const std::string& devDir = "/dev");

// The maker and model of an IEEE 1284 device ID ("MFG:Acme;MDL:TM-100;CMD:ESC/POS;"), the
// long keys MANUFACTURER and MODEL too, joined by a space; "" when it names neither.
std::string MakerAndModel(const std::string& deviceId);

}  // namespace posbench::comm
