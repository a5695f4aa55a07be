// What `list` says about each device node, read from a made-up sysfs tree shaped as the
// kernel lays out USB serial adapters, CDC ACM ports, UARTs and printers.
#include "platform/comm/device_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace posbench::comm {
namespace {

namespace fs = std::filesystem;

TEST(MakerAndModel, ComesFromTheMfgAndMdlFieldsOfTheId) {
    struct Case {
        const char* id;
        const char* expected;
    };
    // Field names match in either case and in the short or long spelling, and blanks around a
    // value are dropped. With one half missing no stray space remains: "MDL:TM-100;" gives
    // "TM-100". In the last row the escape character becomes "?" while the printable text after it
    // stays, and the newline at the end of the model goes.
    const Case cases[] = {
        {"MFG:Acme;MDL:TM-100;CMD:ESC/POS;", "Acme TM-100"},
        {"CMD:ESC/POS;MDL:TM-100;MFG:Acme;", "Acme TM-100"},  // any order
        {"MANUFACTURER:Acme Corp;MODEL:Receipt 80;", "Acme Corp Receipt 80"},
        {"mfg: Acme ; mdl: TM-100 ;", "Acme TM-100"},
        {"MDL:TM-100;", "TM-100"},
        {"MFG:Acme", "Acme"},  // no closing semicolon
        {"CMD:ESC/POS;CLS:PRINTER;", ""},
        {"", ""},
        {"MFG:Ac\x1b[2Jme;MDL:X\n;", "Ac?[2Jme X"},  // no control character reaches the terminal
    };
    for (const Case& c : cases) EXPECT_EQ(MakerAndModel(c.id), c.expected) << c.id;
}

// Builds a small sysfs tree and a device folder in a temporary directory. A test first creates a
// device with UsbInterface or by hand, links it under class with ClassEntry, and then asks
// Describe about a node name.
class FakeSysfs : public ::testing::Test {
  protected:
    // With an empty root the paths below would be relative, and the files would land in the
    // working directory.
    void SetUp() override { ASSERT_FALSE(root_.path().empty()); }
    fs::path Root() const { return root_.path(); }
    std::string ClassDir() const { return (Root() / "class").string(); }
    std::string DevDir() const { return (Root() / "dev").string(); }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before a description reads it.
        std::ofstream(file) << text;
    }
    // A USB device 1-N with its IDs, one interface 1-N:1.0 bound to interfaceDriver.
    fs::path UsbInterface(const std::string& port, const std::string& vendor,
                          const std::string& product, const char* serial,
                          const std::string& interfaceDriver) {
        // The IDs and the serial number lie here, one level above the interface that is returned,
        // so a description has to climb from the interface to find them.
        const fs::path device = Root() / "devices/pci0000:00/0000:00:04.0/usb1" / port;
        Write(device / "idVendor", vendor + "\n");
        Write(device / "idProduct", product + "\n");
        // A null serial leaves the file out altogether, which is not the same as an empty one.
        if (serial) Write(device / "serial", std::string(serial) + "\n");
        const fs::path interface = device / (port + ":1.0");
        Write(interface / "bInterfaceNumber", "00\n");
        Driver(interface, interfaceDriver);
        return interface;
    }
    // The driver's name is the last part of the link's target, as in sysfs. The device directory
    // has to exist before the link is made in it, while the driver's own folder is created on
    // demand.
    void Driver(const fs::path& device, const std::string& name) {
        const fs::path driver = Root() / "bus/drivers" / name;
        fs::create_directories(driver);
        fs::create_directory_symlink(driver, device / "driver");
    }
    // class/<cls>/<name>/device -> deviceDir
    void ClassEntry(const std::string& cls, const std::string& name, const fs::path& deviceDir) {
        const fs::path entry = Root() / "class" / cls / name;
        fs::create_directories(entry);
        fs::create_directory_symlink(deviceDir, entry / "device");
    }
    // Takes the path below the device folder, such as "/ttyUSB0". Most tests create no node there,
    // so the description has to work from the name and the class entry.
    std::string Describe(const std::string& devPath) const {
        return DescribeDeviceNode(DevDir() + devPath, ClassDir(), DevDir());
    }

  private:
    const posbench::testing::TempDir root_{"posbench-sysfs"};
};

TEST_F(FakeSysfs, AUsbSerialPortNamesItsInterfacesDriverItsIdsAndSerialNumber) {
    // usb-serial: the tty's device is the port below the interface, driven by "ch341-uart".
    const fs::path ch341 = UsbInterface("1-1", "1a86", "7523", nullptr, "ch341");
    // One level deeper than the interface: from here the IDs are two levels up, from the ttyACM0
    // entry below just one.
    fs::create_directories(ch341 / "ttyUSB0");
    Driver(ch341 / "ttyUSB0", "ch341-uart");
    ClassEntry("tty", "ttyUSB0", ch341 / "ttyUSB0");
    const fs::path ftdi = UsbInterface("1-2", "0403", "6001", "A50285BI", "ftdi_sio");
    fs::create_directories(ftdi / "ttyUSB1");
    Driver(ftdi / "ttyUSB1", "ftdi_sio");
    ClassEntry("tty", "ttyUSB1", ftdi / "ttyUSB1");
    // CDC ACM: the tty's device is the interface itself.
    const fs::path acm = UsbInterface("1-3", "2341", "0043", "85736323", "cdc_acm");
    ClassEntry("tty", "ttyACM0", acm);
    // A UART on the platform bus: no USB behind it.
    const fs::path uart = Root() / "devices/platform/serial8250";
    fs::create_directories(uart);
    Driver(uart, "serial8250");
    ClassEntry("tty", "ttyS0", uart);

    // The interface's driver is named, not the port's "ch341-uart". With no serial file the text
    // ends after the IDs.
    EXPECT_EQ(Describe("/ttyUSB0"), "ch341 1a86:7523");
    EXPECT_EQ(Describe("/ttyUSB1"), "ftdi_sio 0403:6001 serial A50285BI");
    EXPECT_EQ(Describe("/ttyACM0"), "cdc_acm 2341:0043 serial 85736323");
    // This device has a driver link too, but without USB IDs above it the driver alone is not
    // reported.
    EXPECT_EQ(Describe("/ttyS0"), "");
    EXPECT_EQ(Describe("/ttyUSB7"), "");  // gone from sysfs
}

TEST_F(FakeSysfs, APrinterClassDeviceNamesMakerAndModelFromItsId) {
    const fs::path usblp = UsbInterface("1-4", "0525", "a4a8", nullptr, "usblp");
    Write(usblp / "ieee1284_id", "MFG:Acme;MDL:TM-100;CMD:ESC/POS;\n");
    ClassEntry("usbmisc", "lp0", usblp);
    // A parallel port keeps its ID in its own directory and is listed under the class "printer",
    // while the USB printer above is under "usbmisc".
    const fs::path parport = Root() / "devices/pnp0/00:05/parport0";
    Write(parport / "ieee1284_id", "MFG:Parallel Co;MDL:PX-1;\n");
    ClassEntry("printer", "lp1", parport);
    const fs::path silent = Root() / "devices/pnp0/00:06/parport1";
    fs::create_directories(silent);  // a printer that gave no ID
    ClassEntry("printer", "lp2", silent);

    EXPECT_EQ(Describe("/usb/lp0"), "Acme TM-100");
    EXPECT_EQ(Describe("/lp1"), "Parallel Co PX-1");
    EXPECT_EQ(Describe("/lp2"), "");
    // The class "printer" does have an lp1, but a node in the usb folder must not be taken for it.
    EXPECT_EQ(Describe("/usb/lp1"), "");
}

TEST_F(FakeSysfs, ALinkToANodeIsDescribedAsTheNodeAndOtherPathsAreNot) {
    const fs::path usblp = UsbInterface("1-4", "0525", "a4a8", nullptr, "usblp");
    Write(usblp / "ieee1284_id", "MFG:Acme;MDL:TM-100;\n");
    ClassEntry("usbmisc", "lp0", usblp);
    // An empty plain file is enough to stand for the node, so that the link below leads somewhere.
    Write(DevDir() + "/usb/lp0", "");
    fs::create_directories(DevDir() + "/printers");
    // The target is relative to the folder that holds the link, so printers/../usb/lp0 is the node
    // written above.
    fs::create_symlink("../usb/lp0", DevDir() + "/printers/front-desk");

    EXPECT_EQ(Describe("/printers/front-desk"), "Acme TM-100");
    // It ends like the node that has an entry, but lies outside the given device folder, so the
    // matching name must not count.
    EXPECT_EQ(DescribeDeviceNode("/elsewhere/usb/lp0", ClassDir(), DevDir()), "");
    EXPECT_EQ(DescribeDeviceNode("tcp://192.0.2.1:9100", ClassDir(), DevDir()), "");
}

}  // namespace
}  // namespace posbench::comm
