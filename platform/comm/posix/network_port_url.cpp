/*
 * Turns a target's text into a host, a port and a kind by string checks alone, with no name
 * lookup. The scheme is tested first, then the rest is split at its last colon, the port is
 * checked, and the host is tried as bracketed IPv6, dotted IPv4 and host name in that order. Any
 * failed step gives nothing.
 */
#include "platform/comm/posix/network_port_url.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include <cctype>

namespace posbench::comm {
namespace {

constexpr char kRfc2217Scheme[] = "rfc2217://";
constexpr char kRawTcpScheme[] = "tcp://";

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Letters, digits and inner hyphens, labels of 1 to 63 characters, 253 in all. A name
// whose last label is all digits would be read as a short form of an IPv4 address
// ("10.1" is 10.0.0.1), so it must be a dotted address instead.
bool IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    std::string label;
    // The bound includes size() so that a trailing dot is caught: "a." leaves start at 2, equal to
    // the size, and the empty label there is refused.
    while (start <= host.size()) {
        const size_t end = std::min(host.find('.', start), host.size());
        label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        for (const char c : label) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
        }
        start = end + 1;
    }
    return !IsDigits(label);
}

bool IsAddress(int family, const std::string& host) {
    // Sixteen bytes hold an IPv6 address, the larger of the two families.
    unsigned char address[16];
    return ::inet_pton(family, host.c_str(), address) == 1;
}

}  // namespace

bool IsRawTcpTarget(const std::string& target) {
    return target.rfind(kRawTcpScheme, 0) == 0;
}

bool IsNetworkPortTarget(const std::string& target) {
    return target.rfind(kRfc2217Scheme, 0) == 0 || IsRawTcpTarget(target);
}

std::optional<NetworkPortAddress> ParseNetworkPortTarget(const std::string& target) {
    if (!IsNetworkPortTarget(target)) return std::nullopt;
    const bool rawTcp = IsRawTcpTarget(target);
    const std::string rest =
        target.substr(rawTcp ? sizeof kRawTcpScheme - 1 : sizeof kRfc2217Scheme - 1);
    // The last colon is the separator because IPv6 has its own: "[::1]:9100" splits into "[::1]"
    // and "9100".
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string host = rest.substr(0, colon);
    const std::string port = rest.substr(colon + 1);
    // Five digits at most keep std::stoul from overflowing; 99999 still gets through to the range
    // check below. Refusing a leading zero rules out port 0 as well as "080".
    if (!IsDigits(port) || port.size() > 5 || port[0] == '0') return std::nullopt;
    const unsigned long number = std::stoul(port);
    if (number > 65535) return std::nullopt;

    NetworkPortAddress address;
    address.kind = rawTcp ? NetworkPortKind::kRawTcp : NetworkPortKind::kRfc2217;
    address.port = static_cast<uint16_t>(number);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        if (!IsAddress(AF_INET6, host)) return std::nullopt;
        address.numeric = true;
    } else if (IsAddress(AF_INET, host)) {
        address.numeric = true;
    } else if (!IsHostName(host)) {
        return std::nullopt;
    }
    address.host = host;
    return address;
}

}  // namespace posbench::comm
