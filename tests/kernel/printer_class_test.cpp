// Printer-class devices on the real lp and usblp drivers: the names the tools offer for
// them, what `posbench-devices list` says about each, and the USB printer unplugged and
// plugged in again with the project's gadget set-up script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/kernel/guest_lists.h"
#include "tests/kernel/usb_printer_gadget.h"

namespace posbench::kernel {
namespace {

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether list has a row for name that says device.
bool ListsDevice(const std::string& list, const std::string& name, const std::string& device) {
    std::istringstream rows(list);
    for (std::string row; std::getline(rows, row);) {
        if (row.rfind(name + " ", 0) == 0 && row.find("  " + device) != std::string::npos)
            return true;
    }
    return false;
}

class PrinterClass : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_up = GadgetScript("up --id '" + kGadgetId + "'");
        WaitForNode(kUsbPrinterNode, true);
    }
    static void TearDownTestSuite() { GadgetScript("down"); }
    void SetUp() override {
        ASSERT_EQ(s_up.code, 0) << s_up.output;
        ASSERT_TRUE(NodePresent(kUsbPrinterNode)) << "usblp gave no " << kUsbPrinterNode;
    }
    static ScriptResult s_up;
};
ScriptResult PrinterClass::s_up;

TEST_F(PrinterClass, TheParallelPortIsLpt1TheUsbPrinterLpt2WithTheMakerAndModelOfItsId) {
    EXPECT_EQ(s_up.output, kGadgetEndNode + "\n") << "the script names the device end";
    EXPECT_TRUE(NodePresent(kGadgetEndNode));
    // The script's padding makes the host read the ID whole.
    EXPECT_EQ(ReadFileText("/sys/class/usbmisc/lp0/device/ieee1284_id"), kGadgetId);

    EXPECT_EQ(WaitForNameOf(kUsbPrinterNode), "LPT2");
    EXPECT_EQ(ComNameOf(kParallelNode), "LPT1");
    EXPECT_EQ(ComNameOf("/dev/ttyS1"), "COM1") << "the serial ports keep their names";

    const std::string list = DevicesList();
    WriteOut("printer-list.txt", list);
    EXPECT_TRUE(ListsPresent(list, "LPT1", kParallelNode)) << list;
    EXPECT_TRUE(ListsPresent(list, "LPT2", kUsbPrinterNode)) << list;
    EXPECT_TRUE(ListsDevice(list, "LPT2", "Bench Printers BP-80 Receipt")) << list;
    // The FTDI adapter: its driver and USB IDs, read without opening it.
    EXPECT_TRUE(ListsDevice(list, "COM3", "ftdi_sio 0403:6001")) << list;
}

TEST_F(PrinterClass, AComNameGivenToTheUsbPrinterIsListedAsItsOwn) {
    const std::string add = DevicesTool("add COM4 " + kUsbPrinterNode);
    EXPECT_EQ(add, "COM4 -> " + kUsbPrinterNode + "\n");
    const std::string list = DevicesList();
    DevicesTool("remove COM4");
    EXPECT_TRUE(ListsDevice(list, "COM4", "Bench Printers BP-80 Receipt")) << list;
    EXPECT_NE(list.find("COM4  " + kUsbPrinterNode), std::string::npos) << list;
}

TEST_F(PrinterClass, UnpluggedTheNameLeavesTheListsAndComesBackAtThePlugIn) {
    const auto unplug = GadgetScript("unplug");
    ASSERT_EQ(unplug.code, 0) << unplug.output;
    ASSERT_TRUE(WaitForNode(kUsbPrinterNode, false));
    EXPECT_FALSE(NodePresent(kGadgetEndNode));
    EXPECT_EQ(ComNameOf(kUsbPrinterNode), "");
    EXPECT_EQ(DevicesList().find("LPT2"), std::string::npos);

    const auto plug = GadgetScript("plug");
    ASSERT_EQ(plug.code, 0) << plug.output;
    EXPECT_EQ(plug.output, kGadgetEndNode + "\n");
    ASSERT_TRUE(WaitForNode(kUsbPrinterNode, true));
    EXPECT_EQ(WaitForNameOf(kUsbPrinterNode), "LPT2");
}

TEST_F(PrinterClass, ASecondGadgetFindsNoFreeControllerAndSaysSo) {
    const auto second = GadgetScript("up --name second-printer");
    EXPECT_EQ(second.code, 1);
    EXPECT_NE(second.output.find("no free USB device controller"), std::string::npos)
        << second.output;
    EXPECT_EQ(GadgetScript("down --name second-printer").code, 0);
    EXPECT_TRUE(NodePresent(kUsbPrinterNode)) << "the first printer stays";
}

// The kernel hits a BUG when a device end's descriptor held across an unplug is closed
// after the next plug-in: the script does not plug the gadget in while one is open.
TEST_F(PrinterClass, TheScriptDoesNotPlugInWhileTheDeviceEndIsStillOpen) {
    const int held = ::open(kGadgetEndNode.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    ASSERT_EQ(GadgetScript("unplug").code, 0);
    ASSERT_TRUE(WaitForNode(kUsbPrinterNode, false));

    const auto refused = GadgetScript("plug");
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find("device end is still open"), std::string::npos) << refused.output;
    EXPECT_FALSE(NodePresent(kUsbPrinterNode));

    ::close(held);
    const auto plug = GadgetScript("plug");
    EXPECT_EQ(plug.code, 0) << plug.output;
    EXPECT_TRUE(WaitForNode(kUsbPrinterNode, true));
}

TEST_F(PrinterClass, TheVirtualPrintersConditionIsTheClassStatusTheHostReads) {
    // Paper empty 0x20, selected 0x10, no error 0x08.
    struct Case {
        std::vector<std::string> options;
        int status;
    };
    const Case cases[] = {
        {{}, 0x18},
        {{"--paper", "out"}, 0x38},
        {{"--cover", "open"}, 0x10},
        {{"--error", "cutter"}, 0x10},
        {{"--offline"}, 0x08},
    };
    EXPECT_EQ(WaitForClassStatus(0x08), 0x08) << "nobody serves the device end";
    std::string seen;
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& option : c.options) words += " " + option;
        AttachedVirtualPrinter printer(c.options, "status-virtual-printer.log");
        EXPECT_EQ(WaitForClassStatus(c.status), c.status) << words << "\n" << printer.Log();
        // Its start line tells the status it set.
        char said[48];
        std::snprintf(said, sizeof said, "class status 0x%02X", c.status);
        EXPECT_TRUE(posbench::testing::WaitFor(
            [&] { return printer.Log().find(said) != std::string::npos; }, std::chrono::seconds(5)))
            << words << "\n"
            << printer.Log();
        char line[96];
        std::snprintf(line, sizeof line, "virtual printer%s: class status 0x%02x\n",
                      words.empty() ? " (all well)" : words.c_str(), ClassStatus());
        seen += line;
    }
    WriteOut("usblp-class-status.txt", seen);
    std::printf("%s", seen.c_str());
}

// check reads the class status beside the DLE EOT answers, and a condition the port
// reports fails the printer.
TEST_F(PrinterClass, CheckReportsThePortsClassStatus) {
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string words;
        bool passes;
    };
    const Case cases[] = {
        {{}, 0x18, "; port online", true},
        {{"--paper", "out"}, 0x38, "; port online, paper out", false},
        {{"--offline"}, 0x08, "; port offline", false},
    };
    for (const Case& c : cases) {
        AttachedVirtualPrinter printer(c.options, "check-virtual-printer.log");
        ASSERT_EQ(WaitForClassStatus(c.status), c.status) << printer.Log();
        const std::string table = DevicesTool("check --timeout 5 printer:LPT2");
        WriteOut("check-lpt2.txt", table);
        EXPECT_NE(table.find(c.words), std::string::npos) << c.words << "\n" << table;
        EXPECT_EQ(table.find(" ok ") != std::string::npos, c.passes) << table;
    }
}

TEST_F(PrinterClass, TheVirtualPrinterEndsWithAMessageWhenTheGadgetIsUnpluggedAndServesAgain) {
    {
        AttachedVirtualPrinter printer({}, "unplugged-virtual-printer.log");
        ASSERT_EQ(WaitForClassStatus(0x18), 0x18) << printer.Log();
        ASSERT_EQ(GadgetScript("unplug").code, 0);
        EXPECT_EQ(printer.WaitForExit(5000), 1) << printer.Log();
        EXPECT_NE(printer.Log().find("went away"), std::string::npos) << printer.Log();
    }
    // It closed the device end at the unplug, so the gadget may come back.
    const auto plug = GadgetScript("plug");
    ASSERT_EQ(plug.code, 0) << plug.output;
    ASSERT_TRUE(WaitForNode(kUsbPrinterNode, true));
    AttachedVirtualPrinter again({"--paper", "out"}, "replugged-virtual-printer.log");
    EXPECT_EQ(WaitForClassStatus(0x38), 0x38) << again.Log();
}

}  // namespace
}  // namespace posbench::kernel
