#include "tools/posbench-devices/device_targets_win32.h"

#include <vector>

#include "platform/comm/comm.h"

namespace posbench::devices {

std::vector<std::string> WindowsDeviceTargets(const std::vector<DeviceToCheck>& devices) {
    std::vector<std::string> targets;
    for (const DeviceToCheck& device : devices) {
        // The comm calls open a network port by its address; a malformed one opens as
        // nothing and is reported so.
        if (device.name.find("://") != std::string::npos) {
            targets.push_back(device.name);
            continue;
        }
        std::vector<char> buffer(1024);
        const DWORD stored =
            QueryDosDeviceA(device.name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        targets.push_back(stored > 0 ? std::string(buffer.data()) : std::string());
    }
    return targets;
}

}  // namespace posbench::devices
