#pragma once
// The target of a namespace entry that names a port on the network:
// "rfc2217://HOST:PORT" for a serial port behind a device server, "tcp://HOST:PORT" for
// a printer that takes its bytes raw (port 9100 style). The text comes from a symlink
// anybody may have written, so it is taken only in this exact form: HOST a host name, a
// dotted IPv4 address or an IPv6 address in brackets, PORT a decimal number from 1 to
// 65535, and nothing else.
#include <cstdint>
#include <optional>
#include <string>

namespace posbench::comm {

enum class NetworkPortKind { kRfc2217, kRawTcp };

struct NetworkPortAddress {
    std::string host;  // without the brackets of an IPv6 address
    uint16_t port = 0;
    bool numeric = false;  // host is an address, not a name to look up
    NetworkPortKind kind = NetworkPortKind::kRfc2217;
    bool operator==(const NetworkPortAddress&) const = default;
};

// True when target is meant as a network port (it starts with either scheme), whether or
// not the rest is valid.
bool IsNetworkPortTarget(const std::string& target);

// True when target is meant as a raw TCP printer ("tcp://"), valid or not.
bool IsRawTcpTarget(const std::string& target);

// The address a valid target names, or nothing.
std::optional<NetworkPortAddress> ParseNetworkPortTarget(const std::string& target);

}  // namespace posbench::comm
