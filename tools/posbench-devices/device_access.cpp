/*
 * Turns the rights on a device node into a reason and a remedy: AccessProblem asks access() and
 * passes a refusal to PermissionAdvice, which looks up the owning group.
 */
#include "tools/posbench-devices/device_access.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace posbench::devices {

std::optional<std::string> AccessProblem(const std::string& node) {
    if (::access(node.c_str(), R_OK | W_OK) == 0) return std::nullopt;
    // Saved before the string work below can change errno.
    const int error = errno;
    if (error == EACCES || error == EPERM) return PermissionAdvice(node);
    // A missing node gives nullopt too, so nullopt alone does not prove that the node exists.
    if (error == ENOENT) return std::nullopt;
    return "cannot tell whether " + node + " may be opened: " + std::strerror(error);
}

std::string PermissionAdvice(const std::string& node) {
    const std::string denied = "you may not open " + node + " (" + std::strerror(EACCES) + ")";
    struct stat info {};
    if (::stat(node.c_str(), &info) != 0) return denied;
    // The reentrant form: check asks from many threads at once.
    group entry{};
    group* owner = nullptr;
    std::vector<char> buffer(16384);
    ::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &owner);
    // owner stays null when the group has no entry, and the number stands in for the name.
    const std::string name = owner && owner->gr_name ? owner->gr_name : std::to_string(info.st_gid);
    if (info.st_gid == 0) {
        return denied +
               ": only root may open it. The usual fix is a udev rule that gives it "
               "the group dialout, which you then join.";
    }
    return denied + ": it belongs to the group " + name +
           ". Join it with\n    sudo adduser \"$USER\" " + name + "\nthen log out and in again.";
}

}  // namespace posbench::devices
