#pragma once
// A printer-class device behind a HANDLE: a USB printer (usblp, /dev/usb/lpN) or a
// parallel port (lp, /dev/lpN). There is no serial line: settings are only recorded and
// modem lines are not there to set. The driver takes a non-blocking write at once and
// shows its completion only as POLLOUT, so a count write() returned is not a count
// delivered: a write ends when its last transfer has completed, and at the time-out the
// transfer still running is not counted. Its close drops what the printer has not taken.
#include <string>

namespace posbench::comm {

struct CommHandle;

// Opens the node at path into handle (whose access bits are set) and discards the input
// that came before. False with the last error set (a node another program holds gives
// ERROR_ACCESS_DENIED).
bool OpenPrinterClassPort(CommHandle& handle, const std::string& path);

// Makes handle a printer-class port on fd, an open non-blocking descriptor it then owns.
// False with the last error set.
bool AdoptPrinterClassPort(CommHandle& handle, int fd);

}  // namespace posbench::comm
