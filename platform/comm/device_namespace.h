#pragma once
// The device namespace: a directory of symlinks named like Windows devices (COM3,
// LPT1) that point at device nodes. It is $POSBENCH_DEVICES when set, else
// ${XDG_CONFIG_HOME:-$HOME/.config}/posbench/devices. Names match without regard to
// case; an entry whose target is gone is not listed. Only the default namespace also
// holds the machine's own serial devices, added automatically. A target of the form
// rfc2217://HOST:PORT names a network serial port: it is listed when well formed
// (network_port_url.h) and stands as it is, being no path.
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

// Creates (or replaces) the entry name -> target, creating the directory if needed.
bool RegisterDevice(const std::string& name, const std::string& target, std::string* error);

// Removes the entry for name, if it is there.
bool UnregisterDevice(const std::string& name);

// Every name whose target exists, explicit entries first, then automatic ones not
// shadowed by an explicit entry.
std::vector<std::string> ListDevices();

// The device node a name stands for, or nothing when the name names no device.
std::optional<std::string> ResolveDevice(const std::string& name);

}  // namespace posbench::comm
