#include <vector>

#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "tools/posbench-devices/device_targets.h"

// On Windows the system names the ports: a COM or LPT name stands for the device that
// QueryDosDeviceA gives, and a network port is named by its address itself.
namespace posbench::devices {

std::vector<DeviceTarget> ResolveDeviceTargets(const std::vector<DeviceToCheck>& devices) {
    std::vector<DeviceTarget> targets;
    for (const DeviceToCheck& device : devices) {
        // The comm calls open a network port by its address; a malformed one opens as
        // nothing and is reported so.
        if (device.name.find("://") != std::string::npos) {
            targets.push_back({device.name, true});
            continue;
        }
        std::vector<char> buffer(1024);
        const DWORD stored =
            QueryDosDeviceA(device.name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (stored > 0)
            targets.push_back({std::string(buffer.data()), true});
        else
            targets.push_back({});
    }
    return targets;
}

// The system's device names and network addresses both match without regard to case.
std::string DeviceIdentity(const std::string& target) {
    return comm::FoldDeviceName(target);
}

}  // namespace posbench::devices
