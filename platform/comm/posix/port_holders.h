#pragma once
// Who else uses a device: programs that take no lock of their own are seen through
// their open descriptors and the UUCP lock files.
#include <sys/types.h>

#include <string>

#include "platform/comm/posix/uucp_lock.h"

namespace posbench::comm {

// True when a process other than this one has the device node open, as far as /proc
// lets this user look: other users' processes stay hidden without privileges.
bool OpenedByAnotherProcess(dev_t device);

// For a terminal just opened at path, before anything changes the line: false when
// another process has the device open or a UUCP lock names another live process; else
// true, with the line's UUCP lock taken where the lock directory allows.
bool ClaimDevice(const std::string& path, dev_t device, UucpLock* lock);

}  // namespace posbench::comm
