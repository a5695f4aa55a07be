#pragma once
// Telling a printer-class device node (a USB printer's /dev/usb/lpN, a parallel port's
// /dev/lpN) by the class the kernel files it under in sysfs, not by its major number.
#include <sys/types.h>

#include <string>

namespace posbench::comm {

// True when the character device is a USB printer (class usbmisc, named lp*) or a
// parallel printer port (class printer), as sysfs under sysRoot tells.
bool IsPrinterClassDevice(dev_t device, const std::string& sysRoot = "/sys");

// True when path names a character device that is printer-class.
bool IsPrinterClassNode(const std::string& path);

}  // namespace posbench::comm
