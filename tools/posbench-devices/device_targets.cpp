/*
 * Matches each device to check with an entry of the device namespace, and gives targets that reach
 * the same device the same text. Names are folded on both sides before they are compared.
 */
#include "tools/posbench-devices/device_targets.h"

#include <sys/stat.h>

#include <map>

#include "platform/comm/device_namespace.h"

namespace posbench::devices {

std::vector<DeviceTarget> ResolveDeviceTargets(const std::vector<DeviceToCheck>& devices) {
    std::map<std::string, DeviceTarget> present, stored;
    for (const comm::DeviceEntry& entry : comm::ListDeviceEntries()) {
        const std::string name = comm::FoldDeviceName(entry.name);
        // emplace keeps the first entry of a name, so a later duplicate changes nothing.
        stored.emplace(name, DeviceTarget{entry.target, entry.present});
        if (entry.present) present.emplace(name, DeviceTarget{entry.target, true});
    }
    std::vector<DeviceTarget> targets;
    for (const DeviceToCheck& device : devices) {
        const std::string name = comm::FoldDeviceName(device.name);
        if (const auto found = present.find(name); found != present.end()) {
            targets.push_back(found->second);
        } else if (const auto kept = stored.find(name); kept != stored.end()) {
            targets.push_back(kept->second);
        } else {
            targets.push_back({});
        }
    }
    return targets;
}

std::string DeviceIdentity(const std::string& target) {
    // stat follows links, so a link and its node give one number; whatever is not a character
    // device falls back to its folded text.
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISCHR(info.st_mode))
        return "device " + std::to_string(info.st_rdev);
    return comm::FoldDeviceName(target);
}

}  // namespace posbench::devices
