#pragma once
// What the devices to check stand for on Windows, where the system names the ports.
#include <string>
#include <vector>

#include "tools/posbench-devices/check_list.h"

namespace posbench::devices {

// Windows limits no process to a small table of descriptors: a worker per device, up to
// this many at once.
inline constexpr long kWindowsHandleRoom = 1L << 14;

// For each device, in order: the system's own device behind a COM or LPT name (as
// QueryDosDeviceA tells it), the address itself for a network port (NAME of the form
// tcp://HOST:PORT or rfc2217://HOST:PORT), or empty when the name names nothing.
std::vector<std::string> WindowsDeviceTargets(const std::vector<DeviceToCheck>& devices);

}  // namespace posbench::devices
