// Finding the machine's own serial and printer-class ports in a sysfs tree, here a made-up
// one.
#include "platform/comm/posix/serial_device_scan.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace posbench::comm {
namespace {

namespace fs = std::filesystem;

TEST(SerialDeviceScan, OnlyPortsWithHardwareBehindThemAndNoConsoleAreNumbered) {
    const posbench::testing::TempDir sysfs("posbench-sysfs");
    ASSERT_FALSE(sysfs.path().empty());
    const fs::path root = sysfs.path();
    struct Tty {
        const char* name;
        bool device;
        const char* type;  // null: no type attribute
    };
    const Tty ttys[] = {
        {"ttyS0", true, "4"},  {"ttyS1", true, "0"}, {"ttyS10", true, "4"}, {"ttyS2", true, "4"},
        {"ttyUSB0", true, 0},  {"ttyACM1", true, 0}, {"tty0", false, 0},    {"tty12", false, 0},
        {"console", false, 0}, {"ptmx", false, 0},   {"ttyS3", false, "4"},
    };
    for (const Tty& tty : ttys) {
        fs::create_directories(root / tty.name);
        // Any existing target will do: only the link's presence matters.
        if (tty.device) fs::create_directory_symlink(root, root / tty.name / "device");
        if (tty.type) std::ofstream(root / tty.name / "type") << tty.type << "\n";
    }
    // ttyS4 carries the kernel's console.
    std::ofstream(root / "console" / "active") << "ttyS4 tty0\n";

    const auto found = ScanSerialDevices(root.string(), "/dev");
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& device : found) got.emplace_back(device.name, device.node);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"COM1", "/dev/ttyS0"},   {"COM2", "/dev/ttyS2"},   {"COM3", "/dev/ttyS10"},
        {"COM4", "/dev/ttyACM1"}, {"COM5", "/dev/ttyUSB0"},
    };
    EXPECT_EQ(got, expected);
}

// The console's port is left out wherever console/active names it, however the names
// are spaced; a port the kernel does not write to stays.
TEST(SerialDeviceScan, TheConsolesPortIsLeftOutWhereverTheListNamesIt) {
    struct Case {
        const char* active;  // console/active; null: no such file
        std::vector<std::string> nodes;
    };
    const Case cases[] = {
        {"ttyS1\n", {"/dev/ttyS0", "/dev/ttyUSB0"}},
        {"tty0 ttyS1\n", {"/dev/ttyS0", "/dev/ttyUSB0"}},
        {"ttyS1 ttyUSB0\n", {"/dev/ttyS0"}},
        {"  tty0\tttyUSB0  ttyS0", {"/dev/ttyS1"}},
        {"ttyS10 ttyS", {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"}},  // whole names only
        {"", {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"}},
        {nullptr, {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"}},
    };
    for (const Case& c : cases) {
        const posbench::testing::TempDir sysfs("posbench-sysfs");
        const fs::path root = sysfs.path();
        for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0"}) {
            fs::create_directories(root / name);
            fs::create_directory_symlink(root, root / name / "device");
        }
        if (c.active != nullptr) {
            fs::create_directories(root / "console");
            std::ofstream(root / "console" / "active") << c.active;
        }
        std::vector<std::string> nodes;
        for (const auto& device : ScanSerialDevices(root.string(), "/dev"))
            nodes.push_back(device.node);
        EXPECT_EQ(nodes, c.nodes) << (c.active != nullptr ? c.active : "no console/active");
    }
}

// A type attribute that fails to read (here a file whose read gives EIO) counts as no
// UART behind the port; the scan, which runs as the tools start, goes on.
TEST(SerialDeviceScan, ATypeThatCannotBeReadCountsAsNoUart) {
    const posbench::testing::TempDir sysfs("posbench-sysfs");
    const fs::path root = sysfs.path();
    for (const char* name : {"ttyS0", "ttyS1"}) {
        fs::create_directories(root / name);
        fs::create_directory_symlink(root, root / name / "device");
    }
    std::ofstream(root / "ttyS0" / "type") << "4\n";
    fs::create_symlink("/proc/self/mem", root / "ttyS1" / "type");
    const auto found = ScanSerialDevices(root.string(), "/dev");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].node, "/dev/ttyS0");
}

TEST(SerialDeviceScan, AMissingTreeGivesNothing) {
    EXPECT_TRUE(ScanSerialDevices("/nonexistent/class/tty").empty());
    EXPECT_TRUE(ScanPrinterDevices("/nonexistent/printer", "/nonexistent/usbmisc").empty());
}

std::vector<std::pair<std::string, std::string>> NamesAndNodes(
    const std::vector<ScannedSerialDevice>& found) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& device : found) got.emplace_back(device.name, device.node);
    return got;
}

TEST(PrinterDeviceScan, ParallelPortsFirstThenUsbPrintersEachByNumber) {
    const posbench::testing::TempDir sysfs("posbench-sysfs");
    ASSERT_FALSE(sysfs.path().empty());
    const fs::path parallel = fs::path(sysfs.path()) / "printer";
    const fs::path usb = fs::path(sysfs.path()) / "usbmisc";
    // usbmisc is shared with other drivers: hiddev and the like are no printers.
    for (const char* name : {"lp10", "lp2", "lp0", "hiddev0", "lp", "lpx1"})
        fs::create_directories(usb / name);
    for (const char* name : {"lp1", "lp0"}) fs::create_directories(parallel / name);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"LPT1", "/dev/lp0"},     {"LPT2", "/dev/lp1"},      {"LPT3", "/dev/usb/lp0"},
        {"LPT4", "/dev/usb/lp2"}, {"LPT5", "/dev/usb/lp10"},
    };
    EXPECT_EQ(NamesAndNodes(ScanPrinterDevices(parallel.string(), usb.string(), "/dev")), expected);

    // With no parallel port, the first USB printer is LPT1.
    fs::remove_all(parallel);
    EXPECT_EQ(NamesAndNodes(ScanPrinterDevices(parallel.string(), usb.string(), "/dev")).at(0),
              std::make_pair(std::string("LPT1"), std::string("/dev/usb/lp0")));
}

}  // namespace
}  // namespace posbench::comm
