#pragma once
// The device namespace: the stand-in, on systems other than Windows, for the device
// names that QueryDosDeviceA lists and CreateFileA opens as "\\.\NAME". Its rules:
// - It is a directory of symlinks named like Windows devices (COM3, LPT1) that point at
//   device nodes: $POSBENCH_DEVICES when set, else
//   ${XDG_CONFIG_HOME:-$HOME/.config}/posbench/devices.
// - Names match without regard to case (ASCII folding, whatever the locale). Of two
//   spellings of one name, the first present one stands.
// - Names are looked up only inside the namespace: a name with '/', '\\', NUL or ".."
//   names no device, so no text can reach a path outside it.
// - An entry whose target is gone (an adapter unplugged) is not listed and does not
//   open; one whose target is a file or folder is never listed.
// - Only the default namespace also holds the machine's own serial and printer-class devices,
//   added automatically (serial_device_scan.h), and an explicit entry of the same name wins.
//   A namespace named by $POSBENCH_DEVICES holds exactly its entries: tests and the demo
//   always use one of their own.
// - A target of the form rfc2217://HOST:PORT names a network serial port, and one of the
//   form tcp://HOST:PORT a printer on the network that takes its bytes raw: either is
//   listed when well formed (network_port_url.h) and stands as it is, being no path.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace posbench::comm {

// The directory of the namespace in use.
std::string DeviceNamespaceDir();

// True when the namespace was chosen with $POSBENCH_DEVICES.
bool IsPrivateNamespace();

// A name that can stand in the namespace: not empty, no '/', '\\', NUL, and not "." or
// "..", nor containing "..".
bool IsValidDeviceName(const std::string& name);

// Names compare with ASCII letters folded to lower case and every other byte as it is,
// whatever the locale (in a Turkish one, tolower('I') is not 'i'). Inline, so that code
// comparing device names on Windows too folds them the same way.
inline char FoldDeviceNameChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The form names are compared in.
inline std::string FoldDeviceName(std::string name) {
    for (char& c : name) c = FoldDeviceNameChar(c);
    return name;
}

// Whether two spellings are one name.
inline bool SameDeviceName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldDeviceNameChar(x) == FoldDeviceNameChar(y);
           });
}

// A name an entry may be created under: a valid device name that does not start with
// '.' (the namespace keeps its unfinished entries under such names).
bool IsValidEntryName(const std::string& name);

// What a target of an entry is now.
enum class TargetKind {
    Device,      // a device the tools can open
    Missing,     // nothing there now (an adapter unplugged): the entry waits for it
    NotADevice,  // a file or folder: the namespace never lists it
    BadAddress   // a network port (rfc2217:// or tcp://) whose address is malformed:
                 // never listed either
};
TargetKind ClassifyTarget(const std::string& target);

// One entry of the namespace as a user sees it.
struct DeviceEntry {
    std::string name;
    std::string target;      // what the name points at
    bool automatic = false;  // one of the machine's own ports, not an entry in the folder
    bool present = false;    // listed and openable by name now
};

// Every explicit entry, present or not, then the automatic ones not hidden by a present
// explicit entry of the same name. The tools offer exactly the present ones, in order.
std::vector<DeviceEntry> ListDeviceEntries();

// Creates (or replaces) the entry name -> target, creating the directory if needed.
bool RegisterDevice(const std::string& name, const std::string& target, std::string* error);

// Removes the entry for name, if it is there.
bool UnregisterDevice(const std::string& name);

// What a program that serves a device under a name while it runs (a virtual device) gets
// from ClaimDeviceName.
struct NameClaim {
    enum Result { kMade, kTaken, kFailed } result = kFailed;
    std::string stored;        // kMade: the target as the entry holds it
    std::string holder;        // kTaken: the entry that holds the name, as it is spelt
    std::string holderTarget;  // and what it points at ("" for no link)
    std::string error;         // kFailed: the reason
};

// Creates the entry name -> target only while no entry of that name, in any spelling, is
// there: an entry someone else made is never replaced, even one made at the same moment.
NameClaim ClaimDeviceName(const std::string& name, const std::string& target);

// Removes the entry name only while it still points at stored (NameClaim::stored): an
// entry that was replaced or made again since is left as it is. True when it removed it.
bool ReleaseDeviceName(const std::string& name, const std::string& stored);

// Every name whose target exists, explicit entries first, then automatic ones not
// shadowed by an explicit entry. Each group is in name order without regard to case,
// numbers by value: com1, COM2, COM10, LPT1.
std::vector<std::string> ListDevices();

// The device node a name stands for, or nothing when the name names no device.
std::optional<std::string> ResolveDevice(const std::string& name);

}  // namespace posbench::comm
