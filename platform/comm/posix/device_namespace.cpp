#include "platform/comm/device_namespace.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/comm/posix/network_port_url.h"
#include "platform/comm/posix/serial_device_scan.h"

namespace posbench::comm {
namespace {

namespace fs = std::filesystem;

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeDir() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    // The reentrant form: check's workers reach this from many threads at once.
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    return found && found->pw_dir ? found->pw_dir : "/";
}

unsigned char AsciiLower(unsigned char c) {
    return static_cast<unsigned char>(FoldDeviceNameChar(static_cast<char>(c)));
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return SameDeviceName(a, b);
}

// Orders names without regard to case and with their numbers by value: COM2 before COM10.
bool NameBefore(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb)) {
            size_t ei = i, ej = j;
            while (ei < a.size() && a[ei] == '0') ++ei;
            while (ej < b.size() && b[ej] == '0') ++ej;
            size_t di = ei, dj = ej;
            while (di < a.size() && std::isdigit(static_cast<unsigned char>(a[di]))) ++di;
            while (dj < b.size() && std::isdigit(static_cast<unsigned char>(b[dj]))) ++dj;
            const std::string na = a.substr(ei, di - ei), nb = b.substr(ej, dj - ej);
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = di;
            j = dj;
            continue;
        }
        if (AsciiLower(ca) != AsciiLower(cb)) return AsciiLower(ca) < AsciiLower(cb);
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    return a < b;
}

// The path without "." parts, doubled slashes, or ".." parts that follow a name.
std::string NormalPath(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    for (std::size_t from = 0; from <= path.size();) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        const std::string part = path.substr(from, slash - from);
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part == ".." && absolute) {
            // Above the root is the root.
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = slash + 1;
    }
    std::string normal = absolute ? "/" : "";
    for (const std::string& part : parts)
        normal += (normal.empty() || normal.back() == '/' ? "" : "/") + part;
    return normal.empty() ? "." : normal;
}

// The absolute target of a symlink in dir, or "" when entry is not a symlink. A network
// port's target is no path and stands as it is. (Plain system calls rather than
// std::filesystem: the tools list the namespace at start, and the library's file system
// code would be paged in for this alone.)
std::string LinkTarget(const std::string& dir, const std::string& entry) {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink((dir + "/" + entry).c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return "";
    const std::string target(buffer, static_cast<std::size_t>(length));
    if (IsNetworkPortTarget(target)) return target;
    return NormalPath(target[0] == '/' ? target : dir + "/" + target);
}

// The names in the namespace folder (with only, just those spelling it), read with
// readdir so that no path is built for a name that is not wanted.
std::vector<std::string> ReadNames(const std::string& dir, const std::string* only) {
    std::vector<std::string> names;
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) return names;
    while (const dirent* item = ::readdir(folder)) {
        std::string name = item->d_name;
        if (IsValidEntryName(name) && (!only || EqualNoCase(name, *only)))
            names.push_back(std::move(name));
    }
    ::closedir(folder);
    return names;
}

// The folder's names as last read, and what the folder was then. Every entry added,
// removed or replaced changes the folder's times; its identity tells a folder made anew.
struct KeptNames {
    std::string dir;
    struct stat folder {};
    std::map<std::string, std::vector<std::string>> byFolded;  // spellings by folded name
};

std::mutex g_keptLock;
std::optional<KeptNames>& Kept() {
    static auto* kept = new std::optional<KeptNames>;
    return *kept;
}

bool SameFolder(const struct stat& a, const struct stat& b) {
    auto same = [](const timespec& x, const timespec& y) {
        return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && same(a.st_mtim, b.st_mtim) &&
           same(a.st_ctim, b.st_ctim);
}

// The kept spellings of only, when the names kept are those of dir as it is now.
std::optional<std::vector<std::string>> KeptSpellings(const std::string& dir,
                                                      const struct stat& folder,
                                                      const std::string& only) {
    std::lock_guard<std::mutex> guard(g_keptLock);
    const auto& kept = Kept();
    if (!kept || kept->dir != dir || !SameFolder(kept->folder, folder)) return std::nullopt;
    const auto found = kept->byFolded.find(FoldDeviceName(only));
    return found == kept->byFolded.end() ? std::vector<std::string>() : found->second;
}

// Held by the one caller reading a folder that will be kept: the callers that come
// meanwhile wait and take what it keeps rather than each reading the folder too.
std::mutex g_keepingLock;

// The names spelling only. A program opening hundreds of devices would read a folder of
// hundreds of entries for each; the names are kept and read again once the folder has
// changed. A folder that changed in the last two seconds may change again within one
// tick of the file clock without its times moving, so it is read but not kept then.
std::vector<std::string> NamesSpelling(const std::string& dir, const std::string& only) {
    struct stat before {};
    if (::stat(dir.c_str(), &before) != 0) return {};
    if (auto spellings = KeptSpellings(dir, before, only)) return std::move(*spellings);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto changed = std::max(before.st_mtim.tv_sec, before.st_ctim.tv_sec);
    const bool keep = now.tv_sec - changed >= 2;
    std::unique_lock<std::mutex> keeping(g_keepingLock, std::defer_lock);
    if (keep) {
        keeping.lock();
        if (auto spellings = KeptSpellings(dir, before, only)) return std::move(*spellings);
    }
    std::vector<std::string> names = ReadNames(dir, nullptr);
    struct stat after {};
    if (keep && ::stat(dir.c_str(), &after) == 0 && SameFolder(before, after)) {
        KeptNames kept{dir, before, {}};
        for (const std::string& name : names) kept.byFolded[FoldDeviceName(name)].push_back(name);
        std::lock_guard<std::mutex> guard(g_keptLock);
        Kept() = std::move(kept);
    }
    std::vector<std::string> found;
    for (const std::string& name : names)
        if (EqualNoCase(name, only)) found.push_back(name);
    return found;
}

// The explicit entries, one per name (ignoring case), in name order; with only, just the
// entries of that name, so that looking one name up does not read every link of a
// namespace of hundreds.
std::vector<DeviceEntry> ExplicitEntries(const std::string* only = nullptr) {
    const std::string dir = DeviceNamespaceDir();
    std::vector<DeviceEntry> entries;
    for (const std::string& name : only ? NamesSpelling(dir, *only) : ReadNames(dir, nullptr)) {
        const std::string target = LinkTarget(dir, name);
        if (target.empty()) continue;
        entries.push_back({name, target, false, ClassifyTarget(target) == TargetKind::Device});
    }
    std::sort(entries.begin(), entries.end(), [](const DeviceEntry& a, const DeviceEntry& b) {
        return NameBefore(a.name, b.name);
    });
    // Of two spellings of one name, the first present one stands.
    std::vector<DeviceEntry> unique;
    for (const DeviceEntry& entry : entries) {
        const auto kept = std::find_if(unique.begin(), unique.end(), [&](const DeviceEntry& e) {
            return EqualNoCase(e.name, entry.name);
        });
        if (kept == unique.end()) {
            unique.push_back(entry);
        } else if (!kept->present && entry.present) {
            *kept = entry;
        }
    }
    return unique;
}

}  // namespace

std::string DeviceNamespaceDir() {
    const std::string chosen = EnvOrEmpty("POSBENCH_DEVICES");
    if (!chosen.empty()) return chosen;
    std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = HomeDir() + "/.config";
    return config + "/posbench/devices";
}

bool IsPrivateNamespace() {
    return !EnvOrEmpty("POSBENCH_DEVICES").empty();
}

bool IsValidDeviceName(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos && name != ".";
}

bool IsValidEntryName(const std::string& name) {
    return IsValidDeviceName(name) && name[0] != '.';
}

TargetKind ClassifyTarget(const std::string& target) {
    // A network port is always there to try; a malformed one is never listed.
    if (IsNetworkPortTarget(target)) {
        return ParseNetworkPortTarget(target) ? TargetKind::Device : TargetKind::BadAddress;
    }
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) return TargetKind::Missing;
    return S_ISCHR(info.st_mode) ? TargetKind::Device : TargetKind::NotADevice;
}

std::vector<DeviceEntry> ListDeviceEntries() {
    std::vector<DeviceEntry> entries = ExplicitEntries();
    if (IsPrivateNamespace()) return entries;
    const size_t explicitCount = entries.size();
    for (const ScannedSerialDevice& device : ScanMachineDevices()) {
        const bool hidden =
            std::any_of(entries.begin(), entries.begin() + static_cast<long>(explicitCount),
                        [&](const DeviceEntry& entry) {
                            return entry.present && EqualNoCase(entry.name, device.name);
                        });
        if (!hidden && ClassifyTarget(device.node) == TargetKind::Device)
            entries.push_back({device.name, device.node, true, true});
    }
    return entries;
}

namespace {

// A new link name -> target, made under a temporary name in the namespace folder, ready
// to be renamed into place: its path, and the target as stored. Empty with a reason.
std::optional<std::pair<fs::path, std::string>> NewLink(const std::string& name,
                                                        const std::string& target,
                                                        std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return std::nullopt;
    };
    if (!IsValidEntryName(name)) return fail("invalid device name: " + name);
    if (target.empty()) return fail("empty device target");
    const fs::path dir = DeviceNamespaceDir();
    std::error_code code;
    fs::create_directories(dir, code);
    if (code) return fail("cannot create " + dir.string() + ": " + code.message());
    if (IsNetworkPortTarget(target) && !ParseNetworkPortTarget(target)) {
        return fail("invalid network port: " + target);
    }
    const fs::path absolute =
        IsNetworkPortTarget(target) ? fs::path(target) : fs::absolute(target, code);
    if (code) return fail("cannot resolve " + target + ": " + code.message());

    static std::atomic<unsigned> counter{0};
    const fs::path temporary =
        dir / ("." + name + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_symlink(absolute, temporary, code);
    if (code) return fail("cannot create " + temporary.string() + ": " + code.message());
    return std::make_pair(temporary, absolute.string());
}

}  // namespace

bool RegisterDevice(const std::string& name, const std::string& target, std::string* error) {
    const auto link = NewLink(name, target, error);
    if (!link) return false;
    const fs::path dir = DeviceNamespaceDir();
    std::error_code code;
    // Other spellings of the name go first; the entry itself is replaced in one step.
    for (const auto& item : fs::directory_iterator(dir, code)) {
        const std::string existing = item.path().filename().string();
        std::error_code kind;
        if (existing != name && EqualNoCase(existing, name) && item.is_symlink(kind)) {
            fs::remove(item.path(), kind);
        }
    }
    fs::rename(link->first, dir / name, code);
    if (code) {
        fs::remove(link->first, code);
        if (error) *error = "cannot create " + (dir / name).string() + ": " + code.message();
        return false;
    }
    return true;
}

bool UnregisterDevice(const std::string& name) {
    if (!IsValidDeviceName(name)) return false;
    const fs::path dir = DeviceNamespaceDir();
    bool removed = false;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(dir, error)) {
        if (!EqualNoCase(item.path().filename().string(), name)) continue;
        std::error_code kind;
        if (!item.is_symlink(kind)) continue;
        removed = fs::remove(item.path(), kind) || removed;
    }
    return removed;
}

NameClaim ClaimDeviceName(const std::string& name, const std::string& target) {
    NameClaim claim;
    const std::string dir = DeviceNamespaceDir();
    auto taken = [&](const std::string& spelling) {
        claim.result = NameClaim::kTaken;
        claim.holder = spelling;
        claim.holderTarget = LinkTarget(dir, spelling);
        return claim;
    };
    // Any spelling of the name is the same name: the first one found holds it.
    if (const std::vector<std::string> held = ReadNames(dir, &name); !held.empty())
        return taken(held.front());
    const auto link = NewLink(name, target, &claim.error);
    if (!link) return claim;
    // Never over an entry made meanwhile: the rename fails instead of replacing it.
    if (::renameat2(AT_FDCWD, link->first.c_str(), AT_FDCWD, (dir + "/" + name).c_str(),
                    RENAME_NOREPLACE) != 0) {
        const int why = errno;
        std::error_code ignored;
        fs::remove(link->first, ignored);
        if (why == EEXIST) return taken(name);
        claim.error = "cannot create " + dir + "/" + name + ": " + std::strerror(why);
        return claim;
    }
    claim.result = NameClaim::kMade;
    claim.stored = link->second;
    return claim;
}

bool ReleaseDeviceName(const std::string& name, const std::string& stored) {
    // No text reaches a path outside the namespace.
    if (!IsValidEntryName(name)) return false;
    const std::string dir = DeviceNamespaceDir();
    // An entry replaced or made again since (by a user, or another device) stays.
    if (LinkTarget(dir, name) != (IsNetworkPortTarget(stored) ? stored : NormalPath(stored)))
        return false;
    return ::unlink((dir + "/" + name).c_str()) == 0;
}

std::vector<std::string> ListDevices() {
    std::vector<std::string> names;
    for (const DeviceEntry& entry : ListDeviceEntries()) {
        if (entry.present) names.push_back(entry.name);
    }
    return names;
}

std::optional<std::string> ResolveDevice(const std::string& name) {
    if (!IsValidDeviceName(name)) return std::nullopt;
    // The first present entry of the name as ListDeviceEntries orders them: an explicit
    // one, else the machine's own port of that name.
    for (const DeviceEntry& entry : ExplicitEntries(&name)) {
        if (entry.present) return entry.target;
    }
    if (IsPrivateNamespace()) return std::nullopt;
    for (const ScannedSerialDevice& device : ScanMachineDevices()) {
        if (EqualNoCase(device.name, name) && ClassifyTarget(device.node) == TargetKind::Device)
            return device.node;
    }
    return std::nullopt;
}

}  // namespace posbench::comm
