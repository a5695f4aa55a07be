// Every line setting the dialogs offer, on the USB serial drivers, judged by what the
// device end received: the chip model's recorded requests (cdc_acm: the line coding on
// the bus). SetCommState either gets the whole setting to the device, or fails and the
// device keeps its line. Where the driver keeps a setting in the terminal but never
// sends it, the table says so. The table of each driver goes to the host.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/comm/comm.h"
#include "tests/kernel/device_line.h"
#include "tests/kernel/guest_ports.h"
#include "tests/kernel/offered_settings.h"
#include "tests/kernel/usb_drivers.h"
#include "tests/kernel/usb_printer_gadget.h"

namespace posbench::kernel {
namespace {

// The requests a call made have all been recorded once none came for a while (a device
// that never stops asking gets what was there after 3 s).
std::vector<ControlRequest> SettledRequests(const UsbSerialDevice& device) {
    std::vector<ControlRequest> requests = device.Requests();
    for (int look = 0; look < 100; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::vector<ControlRequest> now = device.Requests();
        if (now.size() == requests.size()) break;
        requests = std::move(now);
    }
    return requests;
}

// Closes the port however the test ends: a handle a failed assertion left open would hold
// the adapter's node, and the next adapter would come up under another name.
struct ClosedAtEnd {
    HANDLE handle;
    ~ClosedAtEnd() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

class UsbLineTable : public ::testing::TestWithParam<const UsbDriver*> {};

TEST_P(UsbLineTable, WhatTheDeviceEndReceivedForEachSetting) {
    const UsbDriver& driver = *GetParam();
    UsbSerialDevice* device = UsbPortOf(driver);
    ASSERT_NE(device, nullptr);
    const std::string node = device->Node();
    const std::string path = "\\\\.\\" + ComNameOf(node);
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << node << ": error " << GetLastError();
    const ClosedAtEnd closer{handle};

    std::string table = std::string("# ") + driver.driver + " (" + node + ")\n";
    std::vector<std::string> kept;
    for (const Setting& s : OfferedSettings()) {
        SCOPED_TRACE(Describe(s));
        const DeviceLine before = LineAfter(driver.model, SettledRequests(*device));
        DCB asked{};
        ASSERT_TRUE(GetCommState(handle, &asked)) << "error " << GetLastError();
        posbench::serial::ApplyLineSettings(asked, s.baud, s.parity, s.dataBits, s.stopBits,
                                            s.flow);
        const BOOL ok = SetCommState(handle, &asked);
        const DWORD error = GetLastError();
        const DeviceLine got = LineAfter(driver.model, SettledRequests(*device));

        std::string row = Describe(s) + ": ";
        if (!ok) {
            // All or nothing: the device's line is as it was.
            EXPECT_EQ(got.Text(), before.Text());
            row += "refused, error " + std::to_string(error) + " \"" + ErrorText(error) + "\"";
        } else if (got.Is(s)) {
            row += "kept";
            kept.push_back(Describe(s));
        } else {
            row += "accepted, the device got " + got.Text();
        }
        table += row + "\n";
    }
    WriteOut(std::string("line-table-") + driver.driver + ".txt", table);
    std::printf("%s", table.c_str());

    // What the scale and the printer need of every adapter.
    for (const char* needed : {"9600 8N1", "9600 7E1", "115200 8N1"})
        EXPECT_NE(std::find(kept.begin(), kept.end(), needed), kept.end()) << needed;
}

// DTR and RTS as EscapeCommFunction sets them, one at a time, each reaching the device.
TEST_P(UsbLineTable, EachModemLineTheToolSetsReachesTheDevice) {
    const UsbDriver& driver = *GetParam();
    UsbSerialDevice* device = UsbPortOf(driver);
    ASSERT_NE(device, nullptr);
    const std::string path = "\\\\.\\" + ComNameOf(device->Node());
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const ClosedAtEnd closer{handle};
    DCB line{};
    ASSERT_TRUE(GetCommState(handle, &line));
    posbench::serial::ApplyLineSettings(line, 9600, NoParity, 8, OneStopBit, NoFlowControl);
    ASSERT_TRUE(SetCommState(handle, &line));

    struct Step {
        DWORD function;
        int dtr;
        int rts;
    };
    for (const Step& step :
         {Step{CLRDTR, 0, 1}, Step{CLRRTS, 0, 0}, Step{SETDTR, 1, 0}, Step{SETRTS, 1, 1}}) {
        SCOPED_TRACE(step.function);
        ASSERT_TRUE(EscapeCommFunction(handle, step.function));
        const DeviceLine got = LineAfter(driver.model, SettledRequests(*device));
        EXPECT_EQ(got.dtr, step.dtr);
        EXPECT_EQ(got.rts, step.rts);
    }
}

// The virtual printer attached to the adapter, as at the far end of a null-modem cable:
// started as a printer that is off, it drops RTS (the tool's CTS) at once; started as one
// that reads, it keeps RTS raised.
TEST_P(UsbLineTable, AnAttachedVirtualPrinterThatIsOffDropsRtsFromTheStart) {
    const UsbDriver& driver = *GetParam();
    UsbSerialDevice* device = UsbPortOf(driver);
    ASSERT_NE(device, nullptr);
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int rts;
    };
    for (const Case& c : {Case{"off", {"--offline"}, 0}, Case{"reading", {}, 1}}) {
        SCOPED_TRACE(c.name);
        AttachedVirtualPrinter printer(c.options, std::string("rts-") + c.name + "-printer.log",
                                       device->Node());
        ASSERT_TRUE(posbench::testing::WaitFor(
            [&] { return printer.Log().find("printer on ") != std::string::npos; },
            std::chrono::seconds(10)))
            << printer.Log();
        // The device end records each request a little after the driver sent it.
        EXPECT_TRUE(posbench::testing::WaitFor(
            [&] { return LineAfter(driver.model, device->Requests()).rts == c.rts; },
            std::chrono::seconds(5)))
            << printer.Log();
        EXPECT_EQ(LineAfter(driver.model, SettledRequests(*device)).rts, c.rts) << printer.Log();
        printer.Stop();
    }
}

INSTANTIATE_TEST_SUITE_P(OnEachUsbDriver, UsbLineTable, ::testing::ValuesIn(kUsbDrivers),
                         UsbDriverName);

}  // namespace
}  // namespace posbench::kernel
