#pragma once
// The guest's serial ports as the driver tier sets them up: ttyS0 the console, ttyS1 a
// 16550A (8250 driver), ttyS2 another whose CTS is always low (as a printer that is off
// holds it), ttyS3 with no UART behind it (type 0), and the FTDI adapter (ftdi_sio) as
// ttyUSB0, or ttyUSB1 while a handle of the previous plug-in is still open. The host
// ends are called s1 and u1 in requests to the host; ttyS2's takes no requests.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/comm/device_namespace.h"
#include "tests/support/host_channel.h"
#include "tests/support/timing.h"

namespace posbench::kernel {

// Where the guest leaves what it measured: a folder of the host.
inline const std::string kOutDir = "/tmp/out";

struct GuestPort {
    const char* driver;   // the kernel driver behind it
    const char* hostEnd;  // its name in requests to the host
};

inline const GuestPort kUart = {"8250", "s1"};
inline const GuestPort kHeldUart = {"8250", ""};
inline const GuestPort kAdapter = {"ftdi_sio", "u1"};

// The adapter's tty, "" while it is unplugged.
inline std::string AdapterTty() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/tty", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("ttyUSB", 0) == 0) return name;
    }
    return "";
}

inline std::string NodeOf(const GuestPort& port) {
    if (&port == &kUart) return "/dev/ttyS1";
    if (&port == &kHeldUart) return "/dev/ttyS2";
    const std::string tty = AdapterTty();
    return tty.empty() ? "" : "/dev/" + tty;
}

// The COM name the tools offer for a device node, "" when none.
inline std::string ComNameOf(const std::string& node) {
    for (const auto& entry : posbench::comm::ListDeviceEntries()) {
        if (entry.present && entry.target == node) return entry.name;
    }
    return "";
}

inline std::string ComNameOf(const GuestPort& port) {
    return ComNameOf(NodeOf(port));
}

// "\\.\COM2" for the port's COM name.
inline std::string OpenPathOf(const GuestPort& port) {
    return "\\\\.\\" + ComNameOf(port);
}

inline int PortNumberOf(const GuestPort& port) {
    const std::string name = ComNameOf(port);
    return name.size() > 3 ? std::stoi(name.substr(3)) : 0;
}

// Waits until the adapter is there (or gone), and the namespace offers it (or not).
inline bool WaitForAdapter(bool present) {
    return posbench::testing::WaitFor(
        [&] {
            const std::string tty = AdapterTty();
            return present ? !tty.empty() && !ComNameOf("/dev/" + tty).empty() : tty.empty();
        },
        std::chrono::seconds(20), std::chrono::milliseconds(20));
}

inline void AskHostOrFail(const std::string& command) {
    const HostAnswer answer = AskHost(command);
    ASSERT_TRUE(answer.ok) << command << ": " << answer.text;
}

inline void WriteOut(const std::string& name, const std::string& text) {
    std::ofstream(kOutDir + "/" + name) << text;
}

}  // namespace posbench::kernel
