#pragma once
// What the devices to check stand for: each name resolved from one read of the device
// namespace, and what tells one device from another when two names stand for it.
#include <string>
#include <vector>

#include "tools/posbench-devices/check_list.h"

namespace posbench::devices {

struct DeviceTarget {
    std::string target;    // what the name points at; empty when no entry has the name
    bool present = false;  // the tools would open it now
};

// For each device, in order: the entry the tools open (the first present one of the
// name), else the first stored one, which says what the name waits for.
std::vector<DeviceTarget> ResolveDeviceTargets(const std::vector<DeviceToCheck>& devices);

// One text for every target that reaches the same device: the device number of a local
// node (a link under /dev/serial/by-id and the node itself are one device), the address
// of a network port.
std::string DeviceIdentity(const std::string& target);

}  // namespace posbench::devices
