// A printer-class node is told by the class sysfs files it under: a tree in a temporary
// directory stands for /sys.
#include "platform/comm/posix/printer_class_node.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace posbench::comm::testing {
namespace {

namespace fs = std::filesystem;

// Each case builds a small sysfs tree and asks about one device number. Cases with major 180 come
// out both ways and one with 250 is a printer, so the number cannot decide. The class alone does
// not either: hiddev0 shares usbmisc with lp0 but is no printer.
TEST(PrinterClassNode, TheSysfsClassDecidesNotTheMajorNumber) {
    struct Case {
        const char* what;
        unsigned major, minor;
        const char* subsystem;  // the class the device is filed under; null: no entry
        const char* name;
        bool printer;
    };
    const Case cases[] = {
        {"a USB printer", 180, 0, "usbmisc", "lp0", true},
        {"a USB printer at another major", 250, 3, "usbmisc", "lp3", true},
        {"a HID device of the same USB class", 180, 96, "usbmisc", "hiddev0", false},
        {"a parallel port", 6, 0, "printer", "lp0", true},
        {"a serial line", 4, 64, "tty", "ttyS0", false},
        {"a device sysfs does not know", 180, 1, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tree for each case keeps the links of one from answering for another.
        posbench::testing::TempDir sys("posbench-sysfs");
        ASSERT_FALSE(sys.path().empty());
        const fs::path root = sys.path();
        // Made even for the device without an entry, so that case meets a missing link and not a
        // missing directory.
        fs::create_directories(root / "dev/char");
        if (c.subsystem != nullptr) {
            const fs::path device = root / "devices/platform/usb1/1-1:1.0" / c.subsystem / c.name;
            fs::create_directories(device);
            fs::create_directories(root / "class" / c.subsystem);
            // The class is read from where this link ends. For the first case dev/char/180:0 leads
            // to the lp0 directory, whose subsystem link leads to class/usbmisc.
            fs::create_symlink(root / "class" / c.subsystem, device / "subsystem");
            fs::create_symlink(
                device,
                root / "dev/char" / (std::to_string(c.major) + ":" + std::to_string(c.minor)));
        }
        EXPECT_EQ(IsPrinterClassDevice(makedev(c.major, c.minor), root.string()), c.printer);
    }
}

}  // namespace
}  // namespace posbench::comm::testing
