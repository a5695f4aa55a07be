#include "platform/comm/device_description.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace posbench::comm {
namespace {

namespace fs = std::filesystem;

// Text from a device (a serial number, an ID the printer sends) is shown on the
// technician's terminal: no control character of it reaches there.
std::string Printable(const std::string& text) {
    std::string shown;
    for (const char c : text) shown += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    return shown;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return Trimmed(text.str());
}

bool HasPrefix(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool SameKey(const std::string& a, const char* b) {
    std::string upper;
    for (const char c : a) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == b;
}

// The USB interface a device sits on: the first folder at or above it with an interface
// number. A USB serial adapter's port sits below its interface; a CDC ACM tty's device is
// the interface itself.
std::optional<fs::path> UsbInterfaceOf(const fs::path& device) {
    std::error_code error;
    fs::path at = fs::canonical(device, error);
    if (error) return std::nullopt;
    for (int level = 0; level < 3 && at.has_relative_path(); ++level, at = at.parent_path()) {
        if (fs::exists(at / "bInterfaceNumber", error)) return at;
    }
    return std::nullopt;
}

std::string DescribeUsbSerial(const fs::path& ttyEntry) {
    const auto interface = UsbInterfaceOf(ttyEntry / "device");
    if (!interface) return "";
    std::error_code error;
    // The interface's own driver: a usb-serial port's tty is driven by "ch341-uart" where
    // the interface is "ch341", the name a technician looks up.
    const fs::path driver = fs::read_symlink(*interface / "driver", error);
    const fs::path usbDevice = interface->parent_path();
    const std::string vendor = ReadAttribute(usbDevice / "idVendor");
    const std::string product = ReadAttribute(usbDevice / "idProduct");
    const std::string serial = ReadAttribute(usbDevice / "serial");
    std::string text = error ? "" : driver.filename().string();
    // Appended piece by piece: GCC 12 warns of overlapping copies (-Wrestrict, a false
    // positive of its string inlining) at "" + std::string.
    auto add = [&text](const std::string& piece) {
        if (!text.empty()) text += ' ';
        text += piece;
    };
    if (!vendor.empty() || !product.empty()) add(vendor + ":" + product);
    if (!serial.empty()) add("serial " + serial);
    return Printable(text);
}

}  // namespace

std::string MakerAndModel(const std::string& deviceId) {
    std::string maker, model;
    std::istringstream fields(deviceId);
    for (std::string field; std::getline(fields, field, ';');) {
        const auto colon = field.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = Trimmed(field.substr(0, colon));
        const std::string value = Trimmed(field.substr(colon + 1));
        if (maker.empty() && (SameKey(key, "MFG") || SameKey(key, "MANUFACTURER"))) maker = value;
        if (model.empty() && (SameKey(key, "MDL") || SameKey(key, "MODEL"))) model = value;
    }
    return Printable(Trimmed(maker + " " + model));
}

std::string DescribeDeviceNode(const std::string& node, const std::string& classDir,
                               const std::string& devDir) {
    std::error_code error;
    std::string path = fs::canonical(node, error).string();
    if (error) path = node;
    const fs::path sysClass = classDir;
    const std::string usbPrinters = devDir + "/usb/lp";
    if (HasPrefix(path, usbPrinters) && path.find('/', usbPrinters.size()) == std::string::npos) {
        const std::string name = path.substr(devDir.size() + 5);
        return MakerAndModel(ReadAttribute(sysClass / "usbmisc" / name / "device/ieee1284_id"));
    }
    if (!HasPrefix(path, devDir + "/") || path.find('/', devDir.size() + 1) != std::string::npos)
        return "";
    const std::string name = path.substr(devDir.size() + 1);
    if (HasPrefix(name, "lp"))
        return MakerAndModel(ReadAttribute(sysClass / "printer" / name / "device/ieee1284_id"));
    if (HasPrefix(name, "tty")) return DescribeUsbSerial(sysClass / "tty" / name);
    return "";
}

}  // namespace posbench::comm
