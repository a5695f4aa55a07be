/*
 * Walks sysfs class directories and turns the entries that qualify into port names paired with
 * device nodes. Names are split into prefix and number first, so that sorting goes by value and
 * not by spelling. Port numbers are handed out only after filtering and sorting, since readdir
 * promises no order; a device that appears or goes can therefore shift the numbers behind it. A
 * directory that cannot be opened adds no entries and raises no error.
 */
#include "platform/comm/posix/serial_device_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace posbench::comm {
namespace {

struct TtyName {
    std::string text;
    std::string prefix;
    unsigned long number = 0;

    // False sorts before true, so the ttyS ports lead; the full text settles ties such as ttyS1
    // and ttyS01.
    auto Key() const { return std::make_tuple(prefix != "ttyS", prefix, number, text); }
};

TtyName SplitName(const std::string& text) {
    size_t digits = text.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
    TtyName name{text, text.substr(0, digits), 0};
    // Nine digits at most always fit an unsigned long, so stoul cannot throw for range. ttyS10
    // gives prefix ttyS and number 10, which sorts after ttyS2; a name without final digits keeps
    // 0.
    if (digits < text.size()) name.number = std::stoul(text.substr(digits, 9));
    return name;
}

// The tools scan at start-up, so the scan uses plain system calls: file streams and
// std::filesystem there page in parts of the C++ library that the window never needs,
// measured at about 0.5 MB of resident memory in all.

// The text of a small attribute file, or nothing when it cannot be opened.
std::optional<std::string> ReadAttribute(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file and a read error both end the loop, and the text gathered so far is
        // returned, possibly empty.
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

bool IsHardwarePort(const std::string& entry) {
    struct stat device {};
    if (::stat((entry + "/device").c_str(), &device) != 0) return false;
    const std::optional<std::string> type = ReadAttribute(entry + "/type");
    // Without a type attribute the device link alone is enough, so the port counts as hardware.
    if (!type) return true;
    // The UART type: 0 is "unknown", a port the driver found no chip behind.
    const char* start = type->c_str();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    // An empty or non-numeric type leaves end at start and is rejected just like 0.
    return end != start && value != 0;
}

// The ttys the kernel writes its console to, as console/active lists them.
std::vector<std::string> ConsoleTtys(const std::string& classDir) {
    const std::string active = ReadAttribute(classDir + "/console/active").value_or("");
    std::vector<std::string> names;
    size_t at = 0;
    while (at < active.size()) {
        const size_t start = active.find_first_not_of(" \t\n", at);
        if (start == std::string::npos) break;
        // When no separator follows the last name, find_first_of gives npos, and min cuts that
        // back to the end of the text.
        const size_t end = std::min(active.find_first_of(" \t\n", start), active.size());
        names.push_back(active.substr(start, end - start));
        at = end;
    }
    return names;
}

// The numbers N of the entries lpN under classDir, in order.
std::vector<unsigned long> PrinterNumbers(const std::string& classDir) {
    std::vector<unsigned long> numbers;
    if (DIR* dir = ::opendir(classDir.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const TtyName name = SplitName(entry->d_name);
            // The size test drops a bare "lp", which would otherwise pass as number 0.
            if (name.prefix == "lp" && name.text.size() > 2) numbers.push_back(name.number);
        }
        ::closedir(dir);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

std::vector<ScannedSerialDevice> ScanSerialDevices(const std::string& classDir,
                                                   const std::string& devDir) {
    std::vector<TtyName> found;
    const std::vector<std::string> consoles = ConsoleTtys(classDir);
    if (DIR* dir = ::opendir(classDir.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string text = entry->d_name;
            if (text.rfind("tty", 0) != 0 || !IsHardwarePort(classDir + "/" + text)) continue;
            if (std::find(consoles.begin(), consoles.end(), text) != consoles.end()) continue;
            found.push_back(SplitName(text));
        }
        ::closedir(dir);
    }
    std::sort(found.begin(), found.end(),
              [](const TtyName& a, const TtyName& b) { return a.Key() < b.Key(); });
    std::vector<ScannedSerialDevice> devices;
    for (const TtyName& tty : found) {
        // The size before the push gives the next number, so numbering starts at COM1 and has no
        // gaps.
        devices.push_back({"COM" + std::to_string(devices.size() + 1), devDir + "/" + tty.text});
    }
    return devices;
}

std::vector<ScannedSerialDevice> ScanPrinterDevices(const std::string& parallelDir,
                                                    const std::string& usbDir,
                                                    const std::string& devDir) {
    std::vector<ScannedSerialDevice> devices;
    auto add = [&](const std::string& classDir, const std::string& nodeDir) {
        for (const unsigned long number : PrinterNumbers(classDir)) {
            // Both groups share one list, so the count runs on: with parallel lp0 and lp1, the USB
            // lp0 becomes LPT3.
            devices.push_back({"LPT" + std::to_string(devices.size() + 1),
                               nodeDir + "/lp" + std::to_string(number)});
        }
    };
    add(parallelDir, devDir);
    add(usbDir, devDir + "/usb");
    return devices;
}

std::vector<ScannedSerialDevice> ScanMachineDevices() {
    std::vector<ScannedSerialDevice> devices = ScanSerialDevices();
    for (ScannedSerialDevice& printer : ScanPrinterDevices()) devices.push_back(std::move(printer));
    return devices;
}

}  // namespace posbench::comm
