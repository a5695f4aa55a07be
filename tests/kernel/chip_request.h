#pragma once
// One control request as a USB serial chip model received it, and its line in the
// model's record: "TT RR VVVV IIII LLLL DATA" in hexadecimal (type, request, value,
// index, length, then the data stage of a request to the device).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace posbench::kernel {

struct ControlRequest {
    std::uint8_t type = 0;
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
    std::uint16_t length = 0;
    std::vector<std::uint8_t> data;

    bool ToDevice() const { return (type & 0x80) == 0; }
};

inline std::string FormatRequest(const ControlRequest& r) {
    char head[32];
    std::snprintf(head, sizeof head, "%02x %02x %04x %04x %04x ", r.type, r.request, r.value,
                  r.index, r.length);
    std::string line = head;
    for (std::uint8_t byte : r.data) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        line += hex;
    }
    return line;
}

inline bool ParseRequest(const std::string& line, ControlRequest& r) {
    unsigned type, request, value, index, length;
    char data[512] = "";
    const int fields = std::sscanf(line.c_str(), "%x %x %x %x %x %511s", &type, &request, &value,
                                   &index, &length, data);
    if (fields < 5) return false;
    r = ControlRequest{static_cast<std::uint8_t>(type),    static_cast<std::uint8_t>(request),
                       static_cast<std::uint16_t>(value),  static_cast<std::uint16_t>(index),
                       static_cast<std::uint16_t>(length), {}};
    for (const char* p = data; p[0] != '\0' && p[1] != '\0'; p += 2) {
        unsigned byte = 0;
        std::sscanf(p, "%2x", &byte);
        r.data.push_back(static_cast<std::uint8_t>(byte));
    }
    return true;
}

}  // namespace posbench::kernel
