// QueryDosDeviceA and GetVersionExA (rules in platform/comm/comm.h): the list is built
// from ListDevices of the device namespace; the version numbers come from uname.
#include <sys/utsname.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/posix/last_error.h"

DWORD QueryDosDeviceA(const char* device, char* buffer, DWORD size) {
    std::string list;
    if (device == nullptr) {
        for (const std::string& name : posbench::comm::ListDevices()) list += name + '\0';
        // An empty list still holds an (empty) name, so a reader always meets two zeros.
        if (list.empty()) list += '\0';
    } else {
        const auto target = posbench::comm::ResolveDevice(device);
        if (!target) {
            posbench::comm::SetLastErrorFromErrno(ENOENT);
            return 0;
        }
        list = *target + '\0';
    }
    list += '\0';
    if (buffer == nullptr || list.size() > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, list.data(), list.size());
    return static_cast<DWORD>(list.size());
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const DWORD size = info->dwOSVersionInfoSize;
    *info = OSVERSIONINFOA{};
    info->dwOSVersionInfoSize = size;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    utsname system{};
    if (::uname(&system) == 0) {
        char* rest = nullptr;
        info->dwMajorVersion = static_cast<DWORD>(std::strtoul(system.release, &rest, 10));
        if (rest && *rest == '.') {
            info->dwMinorVersion = static_cast<DWORD>(std::strtoul(rest + 1, &rest, 10));
        }
    }
    return TRUE;
}
