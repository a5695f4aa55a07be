#include "platform/comm/posix/printer_class_node.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace posbench::comm {
namespace {

// The last component of what path resolves to, or "" when it does not resolve.
std::string ResolvedName(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return "";
    const std::string full = resolved;
    return full.substr(full.rfind('/') + 1);
}

}  // namespace

bool IsPrinterClassDevice(dev_t device, const std::string& sysRoot) {
    const std::string entry = sysRoot + "/dev/char/" + std::to_string(major(device)) + ":" +
                              std::to_string(minor(device));
    const std::string subsystem = ResolvedName(entry + "/subsystem");
    if (subsystem == "printer") return true;
    // The USB class holds other devices too (hiddev).
    return subsystem == "usbmisc" && ResolvedName(entry).rfind("lp", 0) == 0;
}

bool IsPrinterClassNode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode) &&
           IsPrinterClassDevice(info.st_rdev);
}

}  // namespace posbench::comm
