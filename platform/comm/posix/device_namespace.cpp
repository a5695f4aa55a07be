#include "platform/comm/device_namespace.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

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
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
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
        if (std::tolower(ca) != std::tolower(cb)) return std::tolower(ca) < std::tolower(cb);
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    return a < b;
}

bool IsCharacterDevice(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

struct Entry {
    std::string name;
    std::string target;
};

// The absolute target of a symlink in dir, or "" when entry is not a symlink.
std::string LinkTarget(const fs::path& dir, const fs::path& entry) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry, error);
    if (error) return "";
    return (target.is_absolute() ? target : dir / target).lexically_normal().string();
}

// The explicit entries whose target exists, one per name (ignoring case), in name order.
std::vector<Entry> LiveExplicitEntries() {
    const fs::path dir = DeviceNamespaceDir();
    std::vector<Entry> entries;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(dir, error)) {
        const std::string name = item.path().filename().string();
        if (!IsValidDeviceName(name) || name[0] == '.') continue;
        const std::string target = LinkTarget(dir, item.path());
        if (target.empty() || !IsCharacterDevice(target)) continue;
        entries.push_back({name, target});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return NameBefore(a.name, b.name); });
    std::vector<Entry> unique;
    for (const Entry& entry : entries) {
        const bool taken = std::any_of(unique.begin(), unique.end(), [&](const Entry& kept) {
            return EqualNoCase(kept.name, entry.name);
        });
        if (!taken) unique.push_back(entry);
    }
    return unique;
}

std::vector<Entry> LiveEntries() {
    std::vector<Entry> entries = LiveExplicitEntries();
    if (IsPrivateNamespace()) return entries;
    const size_t explicitCount = entries.size();
    for (const ScannedSerialDevice& device : ScanSerialDevices()) {
        const bool shadowed =
            std::any_of(entries.begin(), entries.begin() + static_cast<long>(explicitCount),
                        [&](const Entry& entry) { return EqualNoCase(entry.name, device.name); });
        if (!shadowed && IsCharacterDevice(device.node))
            entries.push_back({device.name, device.node});
    }
    return entries;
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

bool RegisterDevice(const std::string& name, const std::string& target, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    if (!IsValidDeviceName(name) || name[0] == '.') return fail("invalid device name: " + name);
    if (target.empty()) return fail("empty device target");
    const fs::path dir = DeviceNamespaceDir();
    std::error_code code;
    fs::create_directories(dir, code);
    if (code) return fail("cannot create " + dir.string() + ": " + code.message());
    // A network port's URL is no path and stands as it is.
    const bool url = target.find("://") != std::string::npos;
    const fs::path absolute = url ? fs::path(target) : fs::absolute(target, code);
    if (code) return fail("cannot resolve " + target + ": " + code.message());

    static std::atomic<unsigned> counter{0};
    const fs::path temporary =
        dir / ("." + name + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_symlink(absolute, temporary, code);
    if (code) return fail("cannot create " + temporary.string() + ": " + code.message());
    // Other spellings of the name go first; the entry itself is replaced in one step.
    for (const auto& item : fs::directory_iterator(dir, code)) {
        const std::string existing = item.path().filename().string();
        std::error_code kind;
        if (existing != name && EqualNoCase(existing, name) && item.is_symlink(kind)) {
            fs::remove(item.path(), kind);
        }
    }
    fs::rename(temporary, dir / name, code);
    if (code) {
        fs::remove(temporary, code);
        return fail("cannot create " + (dir / name).string() + ": " + code.message());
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

std::vector<std::string> ListDevices() {
    std::vector<std::string> names;
    for (const Entry& entry : LiveEntries()) names.push_back(entry.name);
    return names;
}

std::optional<std::string> ResolveDevice(const std::string& name) {
    if (!IsValidDeviceName(name)) return std::nullopt;
    for (const Entry& entry : LiveEntries()) {
        if (EqualNoCase(entry.name, name)) return entry.target;
    }
    return std::nullopt;
}

}  // namespace posbench::comm
