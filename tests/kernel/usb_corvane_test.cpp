// Corvane on the USB serial drivers: the sample receipt reaches the virtual printer on
// the far end of the line; a printer that stops reading ends a barber pole in
// "SEND ERROR" within the write time-out, and closing the port does not wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/kernel/corvane_headless.h"
#include "tests/kernel/counted_writes.h"
#include "tests/kernel/guest_ports.h"
#include "tests/kernel/usb_drivers.h"

namespace posbench::kernel {
namespace {

class UsbCorvane : public ::testing::TestWithParam<const UsbDriver*> {};

TEST_P(UsbCorvane, PrintsTheSampleReceipt) {
    UsbSerialDevice* device = UsbPortOf(*GetParam());
    ASSERT_NE(device, nullptr);
    // The tests click the COM3 button only, so a device that came up under another name would
    // leave them driving the wrong port; checking here stops them first.
    ASSERT_EQ(ComNameOf(device->Node()), "COM3");
    GuestDevice printer(kVirtualPrinter, device->FarEnd());
    ASSERT_TRUE(printer.Ready()) << printer.Log();
    // Declared before the tool, so destruction runs the other way: the tool goes first, then the
    // installed hook, and the counter it refers to goes last.
    CountedWrites counted;
    posbench::printer::ScopedPrinterDeviceCalls installed(counted);
    Corvane corvane;
    corvane.Click(IDC_COM3);
    ASSERT_TRUE(posbench::printer::ThePrinterLink().IsOpen());
    corvane.Click(IDC_PRINT_SAMPLE);
    EXPECT_EQ(counted.lastError, 0u);
    EXPECT_GT(counted.sent, 0u);
    corvane.Click(IDC_CLOSE_PORT);
    // The printer is a separate process whose log lags behind the click, so the log is polled
    // every 50 ms for up to 10 s rather than read once.
    EXPECT_TRUE(
        posbench::testing::WaitFor([&] { return printer.Log().find("cut") != std::string::npos; },
                                   std::chrono::seconds(10), std::chrono::milliseconds(50)))
        << printer.Log();
}

TEST_P(UsbCorvane, APrinterThatStopsReadingEndsABarberPoleInSendError) {
    const UsbDriver& driver = *GetParam();
    UsbSerialDevice* device = UsbPortOf(driver);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(ComNameOf(device->Node()), "COM3");
    // Held by pointer so that the test can end this process by hand before ForgetUsbPort takes
    // away the device it is attached to.
    auto printer = std::make_unique<GuestDevice>(kVirtualPrinter, device->FarEnd(),
                                                 std::vector<std::string>{"--offline"});
    ASSERT_TRUE(printer->Ready()) << printer->Log();
    CountedWrites counted;
    posbench::printer::ScopedPrinterDeviceCalls installed(counted);
    Corvane corvane;
    corvane.Click(IDC_COM3);
    ASSERT_TRUE(posbench::printer::ThePrinterLink().IsOpen());

    int poles = 0;
    double failedMs = 0;
    bool failed = false;
    // Buffers between the tool and the printer can take the first poles although nothing reads
    // them, so a click may succeed at first. The limit of 300 ends the loop if no click ever
    // fails.
    while (!failed && poles < 300) {
        ++poles;
        const auto start = std::chrono::steady_clock::now();
        failed = HasBox(corvane.Click(IDC_PRINT_BARBER_POLE), "SEND ERROR");
        // Overwritten on each round, so it ends up timing the failing click alone: if the third
        // click fails, poles is 3 and this covers only that one.
        failedMs = posbench::testing::MillisecondsSince(start);
    }
    ASSERT_TRUE(failed) << poles << " barber poles went out to a printer that reads nothing";
    // Ties the error box to a write that timed out, not to some other failure such as a device
    // that went away.
    EXPECT_EQ(counted.lastError, ERROR_SEM_TIMEOUT);
    EXPECT_LT(failedMs, 8000);

    const auto closing = std::chrono::steady_clock::now();
    corvane.Click(IDC_CLOSE_PORT);
    const double closeMs = posbench::testing::MillisecondsSince(closing);
    EXPECT_FALSE(posbench::printer::ThePrinterLink().IsOpen());
    EXPECT_LT(closeMs, 2000);
    printer.reset();
    // What the printer never took stays in the line: the next test gets a fresh adapter.
    ForgetUsbPort();

    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "%s, printer not reading: barber pole %d ended in SEND ERROR after %.0f ms, "
                  "%lu bytes had left the queue; close took %.0f ms\n",
                  driver.driver, poles, failedMs, counted.sent, closeMs);
    // The driver's name is part of the file name, so the runs for the other drivers do not
    // overwrite this summary.
    WriteOut(std::string("offline-") + driver.driver + ".txt", summary);
    std::printf("%s", summary);
}

INSTANTIATE_TEST_SUITE_P(OnEachUsbDriver, UsbCorvane, ::testing::ValuesIn(kUsbDrivers),
                         UsbDriverName);

}  // namespace
}  // namespace posbench::kernel
