#pragma once
// Checks many devices at once: a worker per device (as many as the descriptors allow),
// each checking its device to the end (open, ask, read, close), with at most jobs of them
// opening at the same moment, under one overall deadline after which what has not
// finished is reported as timed out. The time grows with the slowest device, not with
// the sum of them. The namespace is read once for all the names: a name whose entry
// points at nothing there now is not opened, and two names for one device open it once
// (the second reports what the first found).
#include <chrono>
#include <vector>

#include "tools/posbench-devices/check_list.h"
#include "tools/posbench-devices/device_check.h"

namespace posbench::devices {

struct CheckRunOptions {
    int jobs = 64;  // devices being opened at the same moment, at most
    std::chrono::milliseconds timeout{15000};
    CheckSettings settings;
};

struct CheckRun {
    std::vector<DeviceReport> reports;  // in the order the devices were given
    // Workers still inside a device (a network open ignores the deadline for its few
    // seconds): they hold nothing the caller reads, but they still use the comm layer,
    // so the process leaves without running its destructors (std::_Exit).
    bool stragglers = false;
};

CheckRun RunChecks(const std::vector<DeviceToCheck>& devices, const CheckRunOptions& options);

// Raises the soft limit of open descriptors to the hard one; the soft limit in force.
long RaiseDescriptorLimit();

// Devices that may be open at once so that their descriptors stay under limit.
int OpensWithin(long limit);

}  // namespace posbench::devices
