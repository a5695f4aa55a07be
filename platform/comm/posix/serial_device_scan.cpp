#include "platform/comm/posix/serial_device_scan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <tuple>

namespace posbench::comm {
namespace {

namespace fs = std::filesystem;

struct TtyName {
    std::string text;
    std::string prefix;
    unsigned long number = 0;

    auto Key() const { return std::make_tuple(prefix != "ttyS", prefix, number, text); }
};

TtyName SplitName(const std::string& text) {
    size_t digits = text.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
    TtyName name{text, text.substr(0, digits), 0};
    if (digits < text.size()) name.number = std::stoul(text.substr(digits, 9));
    return name;
}

bool IsHardwarePort(const fs::path& entry) {
    std::error_code error;
    if (!fs::exists(entry / "device", error)) return false;
    std::ifstream type(entry / "type");
    if (!type) return true;
    int value = 0;
    return (type >> value) && value != 0;
}

// The ttys the kernel writes its console to, as console/active lists them.
std::vector<std::string> ConsoleTtys(const fs::path& classDir) {
    std::ifstream active(classDir / "console" / "active");
    std::vector<std::string> names;
    for (std::string name; active >> name;) names.push_back(name);
    return names;
}

// The numbers N of the entries lpN under classDir, in order.
std::vector<unsigned long> PrinterNumbers(const std::string& classDir) {
    std::vector<unsigned long> numbers;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(classDir, error)) {
        const TtyName name = SplitName(entry.path().filename().string());
        if (name.prefix == "lp" && name.text.size() > 2) numbers.push_back(name.number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

std::vector<ScannedSerialDevice> ScanSerialDevices(const std::string& classDir,
                                                   const std::string& devDir) {
    std::vector<TtyName> found;
    const std::vector<std::string> consoles = ConsoleTtys(classDir);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(classDir, error)) {
        const std::string text = entry.path().filename().string();
        if (text.rfind("tty", 0) != 0 || !IsHardwarePort(entry.path())) continue;
        if (std::find(consoles.begin(), consoles.end(), text) != consoles.end()) continue;
        found.push_back(SplitName(text));
    }
    std::sort(found.begin(), found.end(),
              [](const TtyName& a, const TtyName& b) { return a.Key() < b.Key(); });
    std::vector<ScannedSerialDevice> devices;
    for (const TtyName& tty : found) {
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
