/*
 * Runs the commands that list, add, remove and look up device names, and turns each outcome into
 * text and an exit code. The common commands see the arguments first; what they leave is matched
 * here by command word and exact argument count, and the rest ends in a usage error. Nothing is
 * cached between steps: a command that needs the entries lists them afresh, so Add reports what
 * the namespace holds after the change. A target passes the scheme and kind checks before it is
 * registered.
 */
#include "tools/posbench-devices/devices_command.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>

#include "platform/comm/device_description.h"
#include "platform/comm/device_namespace.h"
#include "tools/posbench-devices/common_commands.h"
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

// The entry the tools would open for name: the first present one of that name.
const DeviceEntry* Find(const std::vector<DeviceEntry>& entries, const std::string& name,
                        bool presentOnly) {
    // The order of the entries decides between duplicates. With presentOnly false an absent entry
    // can win over a later present one, so Which asks for present ones first.
    for (const DeviceEntry& entry : entries) {
        if (comm::SameDeviceName(entry.name, name) && (entry.present || !presentOnly))
            return &entry;
    }
    return nullptr;
}

// The network ports the tools open, by scheme.
constexpr const char* kKnownSchemes[] = {"rfc2217", "tcp"};

// The scheme of a target written as a URL (a letter, then letters, digits, '+', '-' or
// '.', then ":/"), in lower case as schemes compare; empty for a path.
std::string UrlScheme(const std::string& target) {
    const std::size_t colon = target.find(':');
    // Only the first colon counts, and it must have a slash right after it. One slash is enough,
    // so that tcp:/host is taken as a mistyped URL and not as a relative path.
    if (colon == std::string::npos || colon == 0 || target.compare(colon, 2, ":/") != 0) return "";
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(target[0])) return "";
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = target[i];
        // A slash before the colon fails here, so a path such as dir/a:/b has no scheme.
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return "";
    }
    return comm::FoldDeviceName(target.substr(0, colon));
}

const char* const kNetworkPortForms =
    "write rfc2217://HOST:PORT or tcp://HOST:PORT, HOST a name, an IPv4 address or an "
    "IPv6 address in brackets, PORT from 1 to 65535";

// The target as an entry holds it: a URL's scheme in lower case. Nothing, with the
// reason said on err, for a URL of a scheme the tools do not know: a mistyped scheme is
// not a path to store.
std::optional<std::string> EntryTarget(const std::string& target, std::ostream& err) {
    const std::string scheme = UrlScheme(target);
    // A path goes on as it was typed; only URLs are held to the known schemes.
    if (scheme.empty()) return target;
    const bool known = std::any_of(std::begin(kKnownSchemes), std::end(kKnownSchemes),
                                   [&](const char* name) { return scheme == name; });
    if (!known) {
        err << "posbench-devices: " << target << " is not a target the tools can open: " << scheme
            << ": is no scheme they know; " << kNetworkPortForms << "\n";
        return std::nullopt;
    }
    return scheme + target.substr(scheme.size());
}

// Says nothing when there is no problem. The caller picks the stream: Add uses its normal output,
// Which the error stream.
void SayAccess(const std::string& node, std::ostream& out) {
    if (const auto problem = AccessProblem(node)) out << "  " << *problem << "\n";
}

}  // namespace

// Goes over the entries once to collect descriptions and column widths, then prints, since the
// first row can only be padded once the longest name and target are known. An empty namespace is
// no failure and also returns 0.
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
    // The widths start at the lengths of the headings NAME and TARGET. The padding below subtracts
    // sizes from them without a check, so no cell may be longer than its width.
    size_t nameWidth = 4, targetWidth = 6;
    for (const DeviceEntry& entry : entries) {
        nameWidth = std::max(nameWidth, entry.name.size());
        targetWidth = std::max(targetWidth, entry.target.size());
        // The rows point into entries, which must stay unchanged until they are printed. An absent
        // device is not described, as there is nothing to ask.
        rows.emplace_back(&entry, entry.present ? describe(entry.target) : "");
        anyAbout = anyAbout || !rows.back().second.empty();
    }
    auto row = [&](const std::string& name, const std::string& target, const std::string& origin,
                   const std::string& present, const std::string& device) {
        // The last two columns have fixed widths. "automatic" gets 2 spaces and "explicit" 3, so
        // both fill 11 characters; "yes" gets 6 and "no" 7, filling 9. A word for present longer
        // than 9 characters would wrap the unsigned subtraction.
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
    // Access problems come after the table, so that their long lines do not break its columns.
    for (const DeviceEntry& entry : entries) {
        if (!entry.present) continue;
        if (const auto problem = AccessProblem(entry.target))
            out << entry.name << ": " << *problem << "\n";
    }
    return 0;
}

namespace {

// Checks the name, then the scheme, then the kind of target, and returns 1 at the first refusal,
// before anything is stored. A target that is merely missing is accepted, so a name can be set up
// before its device is plugged in.
int Add(const std::string& name, const std::string& target, std::ostream& out, std::ostream& err) {
    if (!comm::IsValidEntryName(name)) {
        err << "posbench-devices: '" << name
            << "' cannot name a device: a name is not empty, does not start with '.' and "
               "holds no '/', '\\', '..' or NUL\n";
        return 1;
    }
    const std::optional<std::string> entryTarget = EntryTarget(target, err);
    if (!entryTarget) return 1;
    const std::string scheme = UrlScheme(*entryTarget);
    // A known scheme without the full "://" is refused here without asking ClassifyTarget:
    // tcp:/host:9100 has the scheme tcp, but the three characters after it are ":/h".
    const comm::TargetKind kind =
        !scheme.empty() && entryTarget->compare(scheme.size(), 3, "://") != 0
            ? comm::TargetKind::BadAddress
            : comm::ClassifyTarget(*entryTarget);
    if (kind == comm::TargetKind::NotADevice) {
        err << "posbench-devices: " << target
            << " is not a device (a file or a folder); the tools would never offer it\n";
        return 1;
    }
    if (kind == comm::TargetKind::BadAddress) {
        err << "posbench-devices: " << target
            << " is not a network port the tools can open: " << kNetworkPortForms << "\n";
        return 1;
    }
    std::string error;
    if (!comm::RegisterDevice(name, *entryTarget, &error)) {
        err << "posbench-devices: " << error << "\n";
        return 1;
    }
    // What was stored: a path is stored absolute.
    const std::vector<DeviceEntry> entries = comm::ListDeviceEntries();
    // Absent entries count too, because the new one may point at a device that is not there yet.
    const DeviceEntry* entry = Find(entries, name, false);
    // If the entry is not found in the new listing, the target handed to RegisterDevice is shown
    // instead.
    const std::string stored = entry ? entry->target : *entryTarget;
    out << name << " -> " << stored << "\n";
    if (kind == comm::TargetKind::Missing) {
        out << "  not present now: the tools offer " << name << " once " << stored << " is there\n";
    } else {
        SayAccess(stored, out);
    }
    return 0;
}

// Tries the removal first and reads the entries only when it fails, to choose the message: a port
// of the machine itself gets an explanation, any other name is reported as unknown. Both return 1.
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

// Puts only the target on out, so that a script can use it as it stands; access problems go to err
// and leave the exit code at 0. The second search just tells an absent device from an unknown
// name.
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

// What is wrong with a command line no command takes, in one line.
std::string UsageProblem(const std::vector<std::string>& args) {
    if (args.empty()) return "no command given";
    const std::string& command = args[0];
    const std::size_t given = args.size() - 1;
    std::string words;
    if (command == "list") {
        // args[1] exists because RunDevicesCommand has already taken list without arguments; a
        // call from elsewhere must keep to that.
        return "list takes no arguments, not " + args[1];
    } else if (command == "add") {
        words = "a NAME and a TARGET";
    } else if (command == "remove" || command == "which") {
        words = "one NAME";
    } else {
        return "unknown command " + command;
    }
    // For "add COM5" given is 1, and the line reads "add takes a NAME and a TARGET, not 1
    // argument".
    return command + " takes " + words + ", not " + std::to_string(given) +
           (given == 1 ? " argument" : " arguments");
}

}  // namespace

int RunDevicesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // A code returned here ends the run; without one the command is matched below.
    if (const auto code = RunCommonCommand(args, kDevicesUsage, "", out, err)) return *code;
    const std::string command = args.empty() ? "" : args[0];
    if (command == "list" && args.size() == 1) {
        return RunListCommand(
            out, [](const std::string& target) { return comm::DescribeDeviceNode(target); });
    }
    // A wrong number of arguments matches none of these lines and falls through to the usage
    // error, so Add, Remove and Which can index args freely.
    if (command == "add" && args.size() == 3) return Add(args[1], args[2], out, err);
    if (command == "remove" && args.size() == 2) return Remove(args[1], out, err);
    if (command == "which" && args.size() == 2) return Which(args[1], out, err);
    err << "posbench-devices: " << UsageProblem(args) << "\n" << kDevicesUsage;
    return 2;
}

}  // namespace posbench::devices
