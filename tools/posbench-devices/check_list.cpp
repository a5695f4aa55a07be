/*
 * Turns KIND:NAME words, single or from a list file, into DeviceToCheck entries. ReadCheckList
 * loads the whole file and hands its text to ParseCheckList, which cuts it into lines and passes
 * each remaining word to ParseCheckWord. An error gains its place on the way back up: the line
 * number first, then the path. Both list functions append to the caller's vector and leave the
 * entries added before a bad line in it.
 */
#include "tools/posbench-devices/check_list.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/comm/device_namespace.h"

namespace posbench::devices {
namespace {

// Counting '\r' as blank lets lists with Windows line ends parse, since files are read in binary
// mode.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

const char* KindName(DeviceKind kind) {
    return kind == DeviceKind::kScale ? "scale" : "printer";
}

// Splits at the first colon, so "printer:a:b" gives the name "a:b". Kinds match by exact case. On
// false, device may be partly filled.
bool ParseCheckWord(std::string_view word, DeviceToCheck& device, std::string& error) {
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos) {
        error = "'" + std::string(word) + "' is not KIND:NAME (scale:COM7, printer:COM3)";
        return false;
    }
    const std::string_view kind = word.substr(0, colon);
    if (kind == "scale") {
        device.kind = DeviceKind::kScale;
    } else if (kind == "printer") {
        device.kind = DeviceKind::kPrinter;
    } else {
        error = "'" + std::string(word) + "': the kind is scale or printer";
        return false;
    }
    device.name = std::string(word.substr(colon + 1));
    if (device.name.empty()) {
        error = "'" + std::string(word) + "' names no device";
        return false;
    }
    return true;
}

bool ParseCheckList(std::string_view text, std::vector<DeviceToCheck>& devices,
                    std::string& error) {
    int number = 0;
    while (!text.empty()) {
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The comment goes before the trimming, so "scale:COM7 # till" leaves "scale:COM7" without
        // its trailing space. A listed name therefore cannot contain '#'.
        line = line.substr(0, line.find('#'));
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
        if (line.empty()) continue;
        if (std::any_of(line.begin(), line.end(), IsBlank)) {
            error = std::to_string(number) + ": one device a line, not '" + std::string(line) + "'";
            return false;
        }
        DeviceToCheck device;
        if (!ParseCheckWord(line, device, error)) {
            error = std::to_string(number) + ": " + error;
            return false;
        }
        devices.push_back(std::move(device));
    }
    return true;
}

// Returns the later spelling: for COM7 followed by com7, the answer is "com7".
std::string RepeatedName(const std::vector<DeviceToCheck>& devices) {
    std::set<std::string> seen;
    for (const DeviceToCheck& device : devices) {
        if (!seen.insert(comm::FoldDeviceName(device.name)).second) return device.name;
    }
    return "";
}

bool ReadCheckList(const std::string& path, std::vector<DeviceToCheck>& devices,
                   std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string text;
    char buffer[65536];
    // A full buffer means there may be more; a short read ends the loop. A file of exactly 65536
    // bytes takes a second read, which returns 0.
    for (std::size_t n = sizeof buffer; file != nullptr && n == sizeof buffer;) {
        n = std::fread(buffer, 1, sizeof buffer, file);
        text.append(buffer, n);
    }
    const bool failed = file == nullptr || std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int reason = errno;
    if (file != nullptr) std::fclose(file);
    if (failed) {
        error = "cannot read " + path + ": " + std::strerror(reason);
        return false;
    }
    if (!ParseCheckList(text, devices, error)) {
        error = path + ":" + error;
        return false;
    }
    return true;
}

}  // namespace posbench::devices
