// Corvane on the real usblp driver, through a COM name that points at /dev/usb/lp0, with
// the printer gadget's device end as the printer: its jobs arrive byte for byte, a printer
// that stops reading ends a job in "SEND ERROR" and never prints its tail, and a printer
// unplugged during a job fails it at once and works again after the plug-in. And the
// parallel port's LPT1, written to through the tools' own calls.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/comm/comm.h"
#include "printer/printer_device_calls.h"
#include "tests/kernel/corvane_headless.h"
#include "tests/kernel/counted_writes.h"
#include "tests/kernel/guest_lists.h"
#include "tests/kernel/usb_printer_gadget.h"

namespace posbench::kernel {
namespace {

using posbench::printer::ThePrinterLink;

// The system's calls, keeping every byte a write reported written.
struct RecordedWrites : posbench::printer::PrinterDeviceCalls {
    BOOL WriteFile(HANDLE handle, const void* data, DWORD count, DWORD* written,
                   void* overlapped) override {
        const BOOL ok = PrinterDeviceCalls::WriteFile(handle, data, count, written, overlapped);
        if (written != nullptr) sent.append(static_cast<const char*>(data), *written);
        lastError = ok ? 0 : ::GetLastError();
        return ok;
    }
    std::string sent;
    DWORD lastError = 0;
};

// "\\.\NAME" opened by the tools' own calls, with Corvane's write time-outs (3 s and
// 1 ms a byte) and a read of at most 2 s.
HANDLE OpenPrinterPort(const std::string& name) {
    HANDLE port = CreateFileA(("\\\\.\\" + name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return port;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = 2000;
    timeouts.WriteTotalTimeoutMultiplier = 1;
    timeouts.WriteTotalTimeoutConstant = 3000;
    EXPECT_TRUE(SetCommTimeouts(port, &timeouts));
    return port;
}

// The USB printer as COM4, the name Corvane offers it under.
class UsbPrinterJobs : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_up = GadgetScript("up --id '" + kGadgetId + "'");
        WaitForNode(kUsbPrinterNode, true);
        DevicesTool("add COM4 " + kUsbPrinterNode);
    }
    static void TearDownTestSuite() {
        DevicesTool("remove COM4");
        GadgetScript("down");
    }
    void SetUp() override {
        ASSERT_EQ(s_up.code, 0) << s_up.output;
        ASSERT_TRUE(WaitForNode(kUsbPrinterNode, true));
        ASSERT_EQ(comm::ResolveDevice("COM4").value_or(""), kUsbPrinterNode);
    }
    static ScriptResult s_up;
};
ScriptResult UsbPrinterJobs::s_up;

TEST_F(UsbPrinterJobs, CorvanesJobsArriveAtTheGadgetByteForByte) {
    GadgetEnd printer;
    ASSERT_TRUE(printer.IsOpen());
    RecordedWrites recorded;
    posbench::printer::ScopedPrinterDeviceCalls installed(recorded);
    Corvane corvane;
    const auto opened = corvane.Click(IDC_COM4);
    ASSERT_TRUE(ThePrinterLink().IsOpen());
    EXPECT_TRUE(HasBox(opened, "SERIAL COMM DATA")) << "the open's usual report";

    for (const int job :
         {IDC_INIT_PRINTER, IDC_PRINT_SAMPLE, IDC_PRINT_BARBER_POLE, IDC_PRINT_BARCODE, IDC_CUT}) {
        EXPECT_FALSE(HasBox(corvane.Click(job), "SEND ERROR")) << job;
    }
    EXPECT_EQ(recorded.lastError, 0u);
    ASSERT_GT(recorded.sent.size(), 1000u);
    const std::string received = printer.WaitForBytes(recorded.sent.size());
    EXPECT_EQ(received.size(), recorded.sent.size());
    EXPECT_TRUE(received == recorded.sent) << "the bytes differ";
    corvane.Click(IDC_CLOSE_PORT);
    EXPECT_FALSE(ThePrinterLink().IsOpen());
}

TEST_F(UsbPrinterJobs, APrinterThatStopsReadingEndsTheJobInSendErrorAndNeverPrintsItsTail) {
    GadgetEnd printer(false);  // open, so the host sees it selected, but taking nothing
    ASSERT_TRUE(printer.IsOpen());
    RecordedWrites recorded;
    posbench::printer::ScopedPrinterDeviceCalls installed(recorded);
    Corvane corvane;
    corvane.Click(IDC_COM4);
    ASSERT_TRUE(ThePrinterLink().IsOpen());

    int poles = 0;
    double failedMs = 0;
    bool failed = false;
    std::size_t sentBefore = 0;
    while (!failed && poles < 100) {
        ++poles;
        sentBefore = recorded.sent.size();
        const auto start = std::chrono::steady_clock::now();
        failed = HasBox(corvane.Click(IDC_PRINT_BARBER_POLE), "SEND ERROR");
        failedMs = posbench::testing::MillisecondsSince(start);
    }
    ASSERT_TRUE(failed) << "100 barber poles went out to a printer that reads nothing";
    EXPECT_EQ(recorded.lastError, ERROR_SEM_TIMEOUT);
    // One write time-out (3 s and 1 ms a byte) and the sound before it.
    EXPECT_GT(failedMs, 2900);
    EXPECT_LT(failedMs, 10000);
    const auto closing = std::chrono::steady_clock::now();
    corvane.Click(IDC_CLOSE_PORT);
    const double closeMs = posbench::testing::MillisecondsSince(closing);
    EXPECT_FALSE(ThePrinterLink().IsOpen());
    EXPECT_LT(closeMs, 2000);

    // The printer reads again: what comes is exactly what the writes said was written.
    printer.StartReading();
    const std::string received = printer.WaitForBytes(recorded.sent.size() + 1, 3000);
    EXPECT_EQ(received.size(), recorded.sent.size()) << "bytes of the failed job arrived";
    EXPECT_TRUE(received == recorded.sent.substr(0, received.size())) << "the bytes differ";

    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "usblp, printer not reading: barber pole %d ended in SEND ERROR after %.0f ms; "
                  "%zu bytes written before it (%zu of that pole); close took %.0f ms; %zu "
                  "bytes arrived once it read again\n",
                  poles, failedMs, recorded.sent.size(), recorded.sent.size() - sentBefore, closeMs,
                  received.size());
    WriteOut("offline-usblp.txt", summary);
    std::printf("%s", summary);
}

TEST_F(UsbPrinterJobs, UnpluggedDuringAJobItFailsAtOnceAndTheNameWorksAgainAfterThePlugIn) {
    auto printer = std::make_unique<GadgetEnd>();
    ASSERT_TRUE(printer->IsOpen());
    RecordedWrites recorded;
    posbench::printer::ScopedPrinterDeviceCalls installed(recorded);
    Corvane corvane;
    corvane.Click(IDC_COM4);
    ASSERT_TRUE(ThePrinterLink().IsOpen());

    // The printer goes 1 s into printing; its device end is closed at the unplug.
    ScriptResult unplug;
    std::thread unplugger([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        unplug = GadgetScript("unplug");
        printer->Close();
    });
    int receipts = 0;
    const auto start = std::chrono::steady_clock::now();
    while (recorded.lastError == 0 && posbench::testing::MillisecondsSince(start) < 15000) {
        ++receipts;
        corvane.Click(IDC_PRINT_SAMPLE);
    }
    const double endedMs = posbench::testing::MillisecondsSince(start);
    unplugger.join();
    ASSERT_EQ(unplug.code, 0) << unplug.output;
    const DWORD unpluggedError = recorded.lastError;
    EXPECT_NE(unpluggedError, 0u) << receipts << " receipts, none failed";
    EXPECT_LT(endedMs, 8000);
    EXPECT_TRUE(HasBox(corvane.Click(IDC_PRINT_BARBER_POLE), "SEND ERROR"));

    ASSERT_TRUE(WaitForNode(kUsbPrinterNode, false));
    EXPECT_FALSE(comm::ResolveDevice("COM4").has_value());
    EXPECT_EQ(ComNameOf(kUsbPrinterNode), "");
    corvane.Click(IDC_CLOSE_PORT);
    EXPECT_FALSE(ThePrinterLink().IsOpen());
    EXPECT_FALSE(corvane.ui.Enabled(IDC_COM4)) << "the button of the printer that went";

    const ScriptResult plug = GadgetScript("plug");
    ASSERT_EQ(plug.code, 0) << plug.output;
    ASSERT_TRUE(WaitForNode(kUsbPrinterNode, true));
    EXPECT_EQ(WaitForNameOf(kUsbPrinterNode), "COM4");
    GadgetEnd again;
    ASSERT_TRUE(again.IsOpen());
    corvane.Click(IDC_CLOSE_PORT);  // with no port open: looks at the ports again
    ASSERT_TRUE(corvane.ui.Enabled(IDC_COM4));
    const std::size_t before = recorded.sent.size();  // the open sends its own bytes too
    corvane.Click(IDC_COM4);
    ASSERT_TRUE(ThePrinterLink().IsOpen());
    recorded.lastError = 0;
    corvane.Click(IDC_PRINT_SAMPLE);
    EXPECT_EQ(recorded.lastError, 0u);
    const std::string job = recorded.sent.substr(before);
    ASSERT_FALSE(job.empty());
    const std::string received = again.WaitForBytes(job.size());
    EXPECT_EQ(received.size(), job.size());
    EXPECT_TRUE(received == job) << "the receipt after the plug-in";
    corvane.Click(IDC_CLOSE_PORT);

    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "usblp unplugged 1000 ms into printing: receipt %d failed (error %lu) after "
                  "%.0f ms; SEND ERROR for the next barber pole; COM4 gone, back after the "
                  "plug-in, printing again\n",
                  receipts, static_cast<unsigned long>(unpluggedError), endedMs);
    WriteOut("unplug-usblp.txt", summary);
    std::printf("%s", summary);
}

// Paper out, in the class status and as DLE EOT 4 tells it: the question and its answer
// cross usblp.
TEST_F(UsbPrinterJobs, PaperOutShowsInTheClassStatusAndTheAnswerToDleEot) {
    AttachedVirtualPrinter printer({"--paper", "out"}, "dle-eot-virtual-printer.log");
    ASSERT_EQ(WaitForClassStatus(0x38), 0x38) << printer.Log();
    HANDLE port = OpenPrinterPort("COM4");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    BYTE status = 0;
    EXPECT_TRUE(GetPrinterPortStatus(port, &status)) << GetLastError();
    EXPECT_EQ(status, PRINTER_PORT_PAPER_EMPTY | PRINTER_PORT_SELECTED | PRINTER_PORT_NO_ERROR);
    const char ask[] = {0x10, 0x04, 0x04};
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(port, ask, sizeof ask, &written, nullptr)) << GetLastError();
    EXPECT_EQ(written, sizeof ask);
    unsigned char answer = 0;
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(port, &answer, 1, &got, nullptr)) << GetLastError();
    EXPECT_TRUE(CloseHandle(port));
    ASSERT_EQ(got, 1u) << "no answer to DLE EOT 4\n" << printer.Log();
    EXPECT_EQ(answer & 0x93, 0x12) << "the fixed bits of a status byte";
    EXPECT_EQ(answer & 0x60, 0x60) << "paper out";
}

// The parallel port: LPT1, opened and written to by the tools' own calls; what the far
// end (a file of the host) received.
TEST(ParallelPort, Lpt1IsOnlineAndTakesABlockOfEveryByteValueWhichTheFarEndGets) {
    ASSERT_EQ(ComNameOf(kParallelNode), "LPT1");
    const long before = [] {
        std::ifstream in(kParallelFarEnd, std::ios::binary | std::ios::ate);
        return in ? static_cast<long>(in.tellg()) : 0L;
    }();
    HANDLE port = OpenPrinterPort("LPT1");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    BYTE status = 0;
    EXPECT_TRUE(GetPrinterPortStatus(port, &status)) << GetLastError();
    // Online: selected, no error, paper present (QEMU's port reads 0xd8).
    EXPECT_EQ(status & 0x38, PRINTER_PORT_SELECTED | PRINTER_PORT_NO_ERROR) << int{status};
    std::printf("parallel port LPT1: class status 0x%02x\n", status);
    std::string block;
    for (int i = 0; i < 256; ++i) block += static_cast<char>(i);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(port, block.data(), static_cast<DWORD>(block.size()), &written, nullptr))
        << GetLastError();
    EXPECT_EQ(written, block.size());
    EXPECT_TRUE(CloseHandle(port));

    std::string arrived;
    posbench::testing::WaitFor([&] {
        std::ifstream in(kParallelFarEnd, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        arrived = text.str().substr(std::min<std::size_t>(before, text.str().size()));
        return arrived.size() >= block.size();
    });
    EXPECT_TRUE(arrived == block) << arrived.size() << " bytes arrived";
}

}  // namespace
}  // namespace posbench::kernel
