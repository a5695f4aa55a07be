#pragma once
// The ioctls of the kernel's USB printer gadget function (/dev/g_printerN), from its
// documented interface: the status comes back as the call's value, and is set from the
// value itself, not through a pointer.
#include <sys/ioctl.h>

namespace posbench::line {

inline constexpr unsigned long kGetPrinterStatus = _IOR('g', 0x21, unsigned char);
inline constexpr unsigned long kSetPrinterStatus = _IOWR('g', 0x22, unsigned char);

}  // namespace posbench::line
