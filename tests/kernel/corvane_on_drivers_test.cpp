// Corvane on the real drivers: a printer that is off (holding CTS low, or only reading
// nothing) fills the UART's output queue until a barber pole ends in "SEND ERROR" within
// the write time-out; the USB adapter pulled out while the sample receipt prints.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/kernel/corvane_headless.h"
#include "tests/kernel/counted_writes.h"
#include "tests/kernel/guest_lists.h"
#include "tests/kernel/guest_ports.h"

namespace posbench::kernel {
namespace {

// Presses Close Port; how long it took. What a printer never took is dropped from the
// queue, not waited for (the driver would hold the close for up to 30 s).
double ClosePortTimed(Corvane& corvane) {
    const auto closing = std::chrono::steady_clock::now();
    corvane.Click(IDC_CLOSE_PORT);
    const double closeMs = posbench::testing::MillisecondsSince(closing);
    EXPECT_FALSE(posbench::printer::ThePrinterLink().IsOpen());
    EXPECT_LT(closeMs, 2000);
    return closeMs;
}

void Report(const std::string& file, const char* summary) {
    WriteOut(file, summary);
    std::printf("%s", summary);
}

// The handshake: CTS low keeps every byte in the queue.
TEST(OfflinePrinter, HoldingCtsLowTheFirstBarberPoleEndsInSendErrorAndCloseDoesNotWait) {
    CountedWrites counted;
    posbench::printer::ScopedPrinterDeviceCalls installed(counted);
    Corvane corvane;
    ASSERT_EQ(ComNameOf(kHeldUart), "COM2");
    corvane.Click(IDC_COM2);
    ASSERT_TRUE(posbench::printer::ThePrinterLink().IsOpen());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(HasBox(corvane.Click(IDC_PRINT_BARBER_POLE), "SEND ERROR"));
    const double failedMs = posbench::testing::MillisecondsSince(start);
    EXPECT_EQ(counted.lastError, ERROR_SEM_TIMEOUT);
    EXPECT_EQ(counted.sent, 0u);
    EXPECT_GT(failedMs, 2900);
    EXPECT_LT(failedMs, 8000);

    const double closeMs = ClosePortTimed(corvane);

    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "8250, CTS low: barber pole 1 ended in SEND ERROR after %.0f ms, %lu bytes "
                  "sent; close took %.0f ms\n",
                  failedMs, counted.sent, closeMs);
    Report("offline-8250-cts-low.txt", summary);
}

// No handshake: the host's end takes what fits in its buffer, then the queue fills.
TEST(OfflinePrinter, ReadingNothingOnALineWithoutHandshakeTheQueueFillsAfterTheHostsBuffer) {
    AskHostOrFail("attach s1 virtual-printer --offline");
    CountedWrites counted;
    posbench::printer::ScopedPrinterDeviceCalls installed(counted);
    Corvane corvane;
    ASSERT_EQ(ComNameOf(kUart), "COM1");
    corvane.Click(IDC_COM1);
    ASSERT_TRUE(posbench::printer::ThePrinterLink().IsOpen());

    int poles = 0;
    double failedMs = 0;
    bool failed = false;
    unsigned long sentBefore = 0;
    while (!failed && poles < 200) {
        ++poles;
        sentBefore = counted.sent;
        const auto start = std::chrono::steady_clock::now();
        failed = HasBox(corvane.Click(IDC_PRINT_BARBER_POLE), "SEND ERROR");
        failedMs = posbench::testing::MillisecondsSince(start);
    }
    ASSERT_TRUE(failed) << "200 barber poles went out to a printer that reads nothing";
    EXPECT_EQ(counted.lastError, ERROR_SEM_TIMEOUT);
    // One line's write time-out (3 s and 1 ms a byte) and the sound before it.
    EXPECT_LT(failedMs, 8000);

    AskHost("detach s1");
    const double closeMs = ClosePortTimed(corvane);

    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "8250, no CTS: barber pole %d ended in SEND ERROR after %.0f ms; %lu bytes "
                  "had left the queue before it (%lu of that pole); close took %.0f ms\n",
                  poles, failedMs, counted.sent, counted.sent - sentBefore, closeMs);
    Report("offline-8250-no-cts.txt", summary);
}

TEST(AdapterUnplugged, WhileCorvanePrintsTheSampleReceiptNothingHangsAndTheNameComesBack) {
    ASSERT_TRUE(WaitForAdapter(true));
    AskHostOrFail("attach u1 virtual-printer");
    Corvane corvane;
    ASSERT_EQ(ComNameOf(kAdapter), "COM3");
    corvane.Click(IDC_COM3);
    ASSERT_TRUE(posbench::printer::ThePrinterLink().IsOpen());
    CountedWrites counted;
    posbench::printer::ScopedPrinterDeviceCalls installed(counted);

    // Receipts one after another until one fails: the adapter goes in the middle of one.
    AskHostOrFail("unplug 1000");
    int receipts = 0;
    const auto start = std::chrono::steady_clock::now();
    while (counted.lastError == 0 && posbench::testing::MillisecondsSince(start) < 15000) {
        ++receipts;
        corvane.Click(IDC_PRINT_SAMPLE);
    }
    const double endedMs = posbench::testing::MillisecondsSince(start);
    const DWORD unpluggedError = counted.lastError;
    EXPECT_NE(unpluggedError, 0u) << receipts << " receipts, none failed";
    EXPECT_LT(endedMs, 10000);
    // The sample receipt raises no box of its own for a failed write; the next barber pole
    // does.
    const auto boxes = corvane.Click(IDC_PRINT_BARBER_POLE);
    EXPECT_TRUE(HasBox(boxes, "SEND ERROR"));

    ASSERT_TRUE(WaitForAdapter(false));
    EXPECT_FALSE(Listed(3));
    corvane.Click(IDC_CLOSE_PORT);
    EXPECT_FALSE(posbench::printer::ThePrinterLink().IsOpen());
    EXPECT_FALSE(corvane.ui.Enabled(IDC_COM3)) << "the button of the port that went";
    EXPECT_TRUE(corvane.ui.Enabled(IDC_COM1));

    AskHostOrFail("plug");
    ASSERT_TRUE(WaitForAdapter(true));
    EXPECT_EQ(ComNameOf(kAdapter), "COM3");
    corvane.Click(IDC_CLOSE_PORT);  // with no port open: looks at the ports again
    ASSERT_TRUE(corvane.ui.Enabled(IDC_COM3));
    const unsigned long before = counted.sent;
    corvane.Click(IDC_COM3);
    ASSERT_TRUE(posbench::printer::ThePrinterLink().IsOpen());
    counted.lastError = 0;
    corvane.Click(IDC_PRINT_SAMPLE);
    EXPECT_EQ(counted.lastError, 0u);
    EXPECT_GT(counted.sent, before);
    corvane.Click(IDC_CLOSE_PORT);
    const HostAnswer log = AskHost("log u1");
    EXPECT_NE(log.text.find("cut"), std::string::npos) << log.text;
    AskHost("detach u1");

    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "unplugged 1000 ms into printing: receipt %d failed (error %lu) after "
                  "%.0f ms; SEND ERROR for the next barber pole; COM3 gone, back after the "
                  "replug, printing again\n",
                  receipts, static_cast<unsigned long>(unpluggedError), endedMs);
    WriteOut("unplug-corvane.txt", summary);
}

}  // namespace
}  // namespace posbench::kernel
