/*
 * Builds a USB serial adapter inside the guest and finds the tty that the host's driver gives it.
 * The ACM kind binds a kernel gadget and has a detached thread collect its requests from the bus;
 * the others fork a chip model, which names its far end in a file. Both fill in the same gadget
 * layout, so unplugging, plugging and teardown work alike. The tty's name is looked up in sysfs at
 * each call and never kept, because a plug-in can change it.
 */
#include "tests/kernel/usb_serial_device.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "tests/kernel/guest_ports.h"
#include "tests/support/timing.h"

namespace posbench::kernel {

// The kernel's ACM function keeps its requests to itself: they are taken from the bus,
// through usbmon, as the device end received them.
struct UsbSerialDevice::BusRecord {
    std::mutex lock;
    std::vector<ControlRequest> requests;

    // "... S Co:3:002:0 s 21 20 0000 0000 0007 7 = 80250000 000207"
    void Take(const std::string& line) {
        std::istringstream words(line);
        std::string tag, time, event, address, setup;
        words >> tag >> time >> event >> address >> setup;
        // Keeps only submissions of host-to-device control transfers that show their setup packet.
        // Taking the completion line as well would count a request twice.
        if (event != "S" || address.rfind("Co:", 0) != 0 || setup != "s") return;
        ControlRequest r;
        unsigned type, request, value, index, length;
        words >> std::hex >> type >> request >> value >> index >> length;
        if (!words) return;
        r.type = static_cast<std::uint8_t>(type);
        r.request = static_cast<std::uint8_t>(request);
        r.value = static_cast<std::uint16_t>(value);
        r.index = static_cast<std::uint16_t>(index);
        r.length = static_cast<std::uint16_t>(length);
        std::string count, equals, word, hex;
        words >> std::dec >> count >> equals;
        while (equals == "=" && words >> word) hex += word;
        // The sample line gives type 21, request 20, length 7 and the data 80250000000207. Going
        // through the text form lets ParseRequest judge these requests as it does the chip
        // models'.
        ControlRequest parsed;
        if (ParseRequest(FormatRequest(r) + hex, parsed)) {
            std::lock_guard<std::mutex> held(lock);
            requests.push_back(parsed);
        }
    }
};

namespace {

const std::string kChipModel = POSBENCH_CHIP_MODEL;

// Compares only the start of the link's last part, so "ch341-uart" passes for "ch341". A missing
// link counts as no match.
bool ReadsAs(const std::string& path, const std::string& prefix) {
    std::error_code ignored;
    const auto target = std::filesystem::read_symlink(path, ignored);
    return !ignored && target.filename().string().rfind(prefix, 0) == 0;
}

}  // namespace

UsbSerialDevice::UsbSerialDevice(const UsbDriver& driver) : m_driver(driver) {
    m_folder = std::string("/tmp/usb-") + driver.model;
    // A pty file left by an earlier run would end the wait below at once, with a far end that no
    // longer exists.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    if (std::string(driver.model) == "acm") {
        m_gadget = {"acm", {0x1d6b, 0x0104, 0x0100}, "acm.gs0", "posbench-acm"};
        m_farEnd = "/dev/ttyGS0";
        m_bus = std::make_shared<BusRecord>();
        ::mount("debugfs", "/sys/kernel/debug", "debugfs", 0, nullptr);
        // The thread shares ownership of the record, as it is never joined and can outlive this
        // object.
        std::thread([bus = m_bus] {
            std::ifstream monitor("/sys/kernel/debug/usb/usbmon/0u");
            std::string line;
            while (std::getline(monitor, line)) bus->Take(line);
        }).detach();
        // The monitor is open before the first request.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_ready = CreateGadget(m_gadget) && BindGadget(m_gadget.name);
        return;
    }
    m_gadget = {driver.model, {}, std::string("ffs.") + driver.model, ""};
    m_pid = ::fork();
    if (m_pid == 0) {
        ::execl(kChipModel.c_str(), kChipModel.c_str(), driver.model, m_folder.c_str(), nullptr);
        ::_exit(127);
    }
    const std::string ptyFile = m_folder + "/pty";
    m_ready = m_pid > 0 &&
              posbench::testing::WaitFor([&] { return std::filesystem::exists(ptyFile); },
                                         std::chrono::seconds(10), std::chrono::milliseconds(20));
    if (m_ready) std::getline(std::ifstream(ptyFile), m_farEnd);
}

UsbSerialDevice::~UsbSerialDevice() {
    UnbindGadget(m_gadget.name);
    // Only a forked chip model has a pid above 0. For ACM it is still -1, which kill() would take
    // as every process it may signal.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        ::umount((m_folder + "/ffs").c_str());
    }
    RemoveGadget(m_gadget);
    WaitForUsbPort(*this, false);
}

std::string UsbSerialDevice::Node() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/tty", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(m_driver.ttyPrefix, 0) != 0) continue;
        // The name alone isn't enough: three of the drivers share the prefix ttyUSB.
        if (ReadsAs(entry.path().string() + "/device/driver", m_driver.driver))
            return "/dev/" + name;
    }
    return "";
}

std::vector<ControlRequest> UsbSerialDevice::Requests() const {
    if (m_bus != nullptr) {
        std::lock_guard<std::mutex> held(m_bus->lock);
        return m_bus->requests;
    }
    std::vector<ControlRequest> requests;
    std::ifstream file(m_folder + "/requests");
    std::string line;
    ControlRequest request;
    while (std::getline(file, line))
        if (ParseRequest(line, request)) requests.push_back(request);
    return requests;
}

bool UsbSerialDevice::Unplug() {
    return UnbindGadget(m_gadget.name);
}

bool UsbSerialDevice::Plug() {
    return BindGadget(m_gadget.name);
}

bool WaitForUsbPort(const UsbSerialDevice& device, bool present) {
    return posbench::testing::WaitFor(
        [&] {
            const std::string node = device.Node();
            // Present needs both the tty and its COM name, which may come later; gone needs only
            // the tty to vanish.
            return present ? !node.empty() && !ComNameOf(node).empty() : node.empty();
        },
        std::chrono::seconds(20), std::chrono::milliseconds(20));
}

}  // namespace posbench::kernel
