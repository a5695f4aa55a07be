#include "tools/posbench-devices/devices_command.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "platform/comm/device_description.h"
#include "platform/comm/device_namespace.h"
#include "tools/posbench-devices/check_command.h"
#include "tools/posbench-devices/device_access.h"

namespace posbench::devices {

const char* const kDevicesUsage =
    "usage: posbench-devices list\n"
    "       posbench-devices add NAME TARGET    e.g. add COM5 /dev/serial/by-id/usb-...\n"
    "       posbench-devices remove NAME\n"
    "       posbench-devices which NAME\n"
    "       posbench-devices check [options] KIND:NAME ...   (check --help)\n"
    "The names live in $POSBENCH_DEVICES when it is set, else in\n"
    "${XDG_CONFIG_HOME:-~/.config}/posbench/devices.\n";

namespace {

using comm::DeviceEntry;

bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The entry the tools would open for name: the first present one of that name.
const DeviceEntry* Find(const std::vector<DeviceEntry>& entries, const std::string& name,
                        bool presentOnly) {
    for (const DeviceEntry& entry : entries) {
        if (SameName(entry.name, name) && (entry.present || !presentOnly)) return &entry;
    }
    return nullptr;
}

void SayAccess(const std::string& node, std::ostream& out) {
    if (const auto problem = AccessProblem(node)) out << "  " << *problem << "\n";
}

}  // namespace

int RunListCommand(std::ostream& out,
                   const std::function<std::string(const std::string& target)>& describe) {
    const std::vector<DeviceEntry> entries = comm::ListDeviceEntries();
    out << "Device names in " << comm::DeviceNamespaceDir()
        << (comm::IsPrivateNamespace() ? "\n" : " and the machine's own ports\n");
    if (entries.empty()) {
        out << "  none\n";
        return 0;
    }
    // Which device each present one is (a USB adapter's chip and serial number, a
    // printer's maker and model), in a column of its own when there is any to show.
    std::vector<std::pair<const DeviceEntry*, std::string>> rows;
    bool anyAbout = false;
    size_t nameWidth = 4, targetWidth = 6;
    for (const DeviceEntry& entry : entries) {
        nameWidth = std::max(nameWidth, entry.name.size());
        targetWidth = std::max(targetWidth, entry.target.size());
        rows.emplace_back(&entry, entry.present ? describe(entry.target) : "");
        anyAbout = anyAbout || !rows.back().second.empty();
    }
    auto row = [&](const std::string& name, const std::string& target, const std::string& origin,
                   const std::string& present, const std::string& device) {
        out << name << std::string(nameWidth - name.size() + 2, ' ') << target
            << std::string(targetWidth - target.size() + 2, ' ') << origin
            << std::string(11 - std::min<size_t>(origin.size(), 10), ' ') << present;
        if (!device.empty()) out << std::string(9 - present.size(), ' ') << device;
        out << "\n";
    };
    row("NAME", "TARGET", "ORIGIN", "PRESENT", anyAbout ? "DEVICE" : "");
    for (const auto& [entry, device] : rows) {
        row(entry->name, entry->target, entry->automatic ? "automatic" : "explicit",
            entry->present ? "yes" : "no", device);
    }
    for (const DeviceEntry& entry : entries) {
        if (!entry.present) continue;
        if (const auto problem = AccessProblem(entry.target))
            out << entry.name << ": " << *problem << "\n";
    }
    return 0;
}

namespace {

int Add(const std::string& name, const std::string& target, std::ostream& out, std::ostream& err) {
    if (!comm::IsValidEntryName(name)) {
        err << "posbench-devices: '" << name
            << "' cannot name a device: a name is not empty, does not start with '.' and "
               "holds no '/', '\\', '..' or NUL\n";
        return 1;
    }
    const comm::TargetKind kind = comm::ClassifyTarget(target);
    if (kind == comm::TargetKind::NotADevice) {
        err << "posbench-devices: " << target
            << " is not a device (a file or a folder); the tools would never offer it\n";
        return 1;
    }
    if (kind == comm::TargetKind::BadAddress) {
        err << "posbench-devices: " << target
            << " is not a network port the tools can open: write rfc2217://HOST:PORT or "
               "tcp://HOST:PORT, HOST a name, an IPv4 address or an IPv6 address in "
               "brackets, PORT from 1 to 65535\n";
        return 1;
    }
    std::string error;
    if (!comm::RegisterDevice(name, target, &error)) {
        err << "posbench-devices: " << error << "\n";
        return 1;
    }
    out << name << " -> " << target << "\n";
    if (kind == comm::TargetKind::Missing) {
        out << "  not present now: the tools offer " << name << " once " << target << " is there\n";
    } else {
        SayAccess(target, out);
    }
    return 0;
}

int Remove(const std::string& name, std::ostream& out, std::ostream& err) {
    if (comm::IsValidDeviceName(name) && comm::UnregisterDevice(name)) {
        out << name << " removed\n";
        return 0;
    }
    const std::vector<DeviceEntry> entries = comm::ListDeviceEntries();
    if (const DeviceEntry* entry = Find(entries, name, false); entry && entry->automatic) {
        err << "posbench-devices: " << entry->name << " is one of the machine's own ports ("
            << entry->target << "), not an entry: it cannot be removed, but an entry of the "
            << "same name takes its place\n";
    } else {
        err << "posbench-devices: there is no entry " << name << "\n";
    }
    return 1;
}

int Which(const std::string& name, std::ostream& out, std::ostream& err) {
    const std::vector<DeviceEntry> entries = comm::ListDeviceEntries();
    if (const DeviceEntry* entry = Find(entries, name, true)) {
        out << entry->target << "\n";
        SayAccess(entry->target, err);
        return 0;
    }
    if (const DeviceEntry* entry = Find(entries, name, false)) {
        err << "posbench-devices: " << entry->name << " points at " << entry->target
            << ", which is not present now\n";
    } else {
        err << "posbench-devices: " << name << " names no device\n";
    }
    return 1;
}

}  // namespace

int RunDevicesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? "" : args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kDevicesUsage;
        return 0;
    }
    if (command == "--version") {
        out << "posbench-devices " << POSBENCH_VERSION << "\n";
        return 0;
    }
    if (command == "check") {
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
            out << kCheckUsage;
            return 0;
        }
        return RunCheckCommand(rest, out, err);
    }
    if (command == "list" && args.size() == 1) {
        return RunListCommand(
            out, [](const std::string& target) { return comm::DescribeDeviceNode(target); });
    }
    if (command == "add" && args.size() == 3) return Add(args[1], args[2], out, err);
    if (command == "remove" && args.size() == 2) return Remove(args[1], out, err);
    if (command == "which" && args.size() == 2) return Which(args[1], out, err);
    err << kDevicesUsage;
    return 2;
}

}  // namespace posbench::devices
