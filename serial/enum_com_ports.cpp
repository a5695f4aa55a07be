/*
 * Fills the caller's list with port numbers in one of two ways, chosen by the platform the system
 * reports. On the NT family it walks the system's device names and parses the number after "COM";
 * otherwise, or when the version call fails, it tries to open the ports one by one. Both ways use
 * the same platform object, fetched once per enumeration.
 */
#include "serial/enum_com_ports.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr DWORD kDeviceListSize = 65535;
constexpr int kHighestProbedPort = 255;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Needs at least one character after the three letters, so a bare "COM" is refused; letter case
// does not matter.
bool IsComName(const char* name, std::size_t length) {
    return length > 3 && Lower(name[0]) == 'c' && Lower(name[1]) == 'o' && Lower(name[2]) == 'm';
}

void ListNamedPorts(CUIntArray& ports, ComPortCalls& platform) {
    // One spare zero byte so that a list without its final empty name still ends.
    std::vector<char> names(kDeviceListSize + 1, '\0');
    const DWORD stored = platform.QueryDosDevice(nullptr, names.data(), kDeviceListSize);
    // Zero means the query failed, which leaves the list empty; there is no fallback to probing.
    if (stored == 0) return;
    const char* const end = names.data() + kDeviceListSize;
    for (const char* name = names.data(); name < end;) {
        const std::size_t length = std::strlen(name);
        if (IsComName(name, length))
            ports.Add(static_cast<UINT>(posbench::serial::DecimalPrefix(name + 3)));
        // Names lie back to back, each ended by a zero byte, and an empty name ends the list. In
        // "COM3\0COM11\0\0" the length 4 plus 1 leads to "COM11", and 5 plus 1 then leads to the
        // end.
        name += length + 1;
        if (name >= end || *name == '\0') return;
    }
}

void ProbePorts(CUIntArray& ports, ComPortCalls& platform) {
    for (int n = 1; n <= kHighestProbedPort; ++n) {
        char name[32];
        // The text becomes \\.\COM10 for port 10; without the device prefix, Windows does not open
        // numbers above 9 by name.
        std::snprintf(name, sizeof name, "\\\\.\\COM%d", n);
        HANDLE handle = platform.CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            // Closed at once, because the open was exclusive and would keep the port from others.
            platform.CloseHandle(handle);
            ports.Add(static_cast<UINT>(n));
        } else if (platform.GetLastError() == ERROR_ACCESS_DENIED) {
            ports.Add(static_cast<UINT>(n));  // present, but another program holds it
        }
    }
}

}  // namespace

void EnumComPorts(CUIntArray& ports) {
    ComPortCalls& platform = CurrentComPortCalls();
    ports.RemoveAll();
    OSVERSIONINFOA version;
    // The system checks this size before filling the structure: five 4-byte members and 128
    // characters, 20 + 128 = 148.
    version.dwOSVersionInfoSize = 148;
    if (platform.GetVersionEx(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT)
        ListNamedPorts(ports, platform);
    else
        ProbePorts(ports, platform);
}

namespace posbench::serial {

int DecimalPrefix(const char* text) {
    while (IsSpace(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Limiting after every digit keeps the next multiplication by ten within long long,
        // however many digits follow.
        if (value > limit) value = limit;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace posbench::serial
