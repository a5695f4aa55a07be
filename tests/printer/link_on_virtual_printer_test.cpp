// CPrinterLink through the real serial layer, on the virtual printer's pseudo-terminal
// registered in a private device namespace.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "devices/line/pty_device.h"
#include "platform/comm/device_namespace.h"
#include "tests/printer/recording_device.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/private_namespace.h"

namespace posbench::printer::testing {
namespace {

using posbench::testing::PrivateNamespace;

using Clock = std::chrono::steady_clock;

// Reads everything the tool writes to the pseudo-terminal.
class PrinterEnd {
  public:
    PrinterEnd() {
        std::string error;
        // The && chain registers COM3 only after the pseudo-terminal has opened. A constructor
        // returns nothing, so the outcome is kept in opened for the fixture's SetUp to check.
        opened = device.Open(&error) && comm::RegisterDevice("COM3", device.DevicePath(), &error);
        // The thread starts in the constructor body, after every member is initialised, so Read
        // can use the stop flag, the lock and the buffer at once.
        m_reader = std::thread([this] { Read(); });
    }
    ~PrinterEnd() {
        // The flag must be set before the join, or Read would loop on and the join would hang.
        // Without the join, destroying a thread that is still joinable ends the process.
        m_stop = true;
        m_reader.join();
    }
    // The bytes received, once at least count have come or after a generous wait.
    Bytes Received(size_t count) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            {
                // The inner scope frees the lock before the sleep, so Read can append while this
                // loop waits.
                std::lock_guard<std::mutex> guard(m_lock);
                if (m_bytes.size() >= count) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Surplus bytes get this time to arrive, so a job that sends too much fails the comparison
        // instead of passing on its first count bytes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // nothing more comes
        std::lock_guard<std::mutex> guard(m_lock);
        // Taking the buffer leaves it empty, so a later call returns only newer bytes. After a
        // time-out the caller gets whatever came, possibly nothing.
        return std::exchange(m_bytes, {});
    }

    line::PtyDevice device;
    bool opened = false;

  private:
    void Read() {
        while (!m_stop) {
            pollfd wait{device.MasterFd(), POLLIN, 0};
            // The 20 ms limit lets the loop look at m_stop even when nothing is sent, which bounds
            // how long the destructor waits.
            if (poll(&wait, 1, 20) <= 0 || !(wait.revents & POLLIN)) continue;
            uint8_t buffer[1024];
            const ssize_t n = read(device.MasterFd(), buffer, sizeof buffer);
            if (n <= 0) continue;
            std::lock_guard<std::mutex> guard(m_lock);
            m_bytes.insert(m_bytes.end(), buffer, buffer + n);
        }
    }

    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    Bytes m_bytes;
    std::thread m_reader;
};

// Members are built in the order declared: names has to come before printer, whose constructor
// registers COM3.
class LinkOnVirtualPrinter : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(printer.opened); }
    // This also runs after tests whose port did not open; closing such a link simply succeeds.
    void TearDown() override { link.ClosePort(); }

    PrivateNamespace names;
    PrinterEnd printer;
    RecordingBoxes boxes;
    CPrinterLink link;

  private:
    posbench::testing::FixedClock m_clock;
};

TEST_F(LinkOnVirtualPrinter, SampleReceiptArrivesExactly) {
    ASSERT_EQ(link.OpenPort("COM3"), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "SERIAL COMM DATA");
    EXPECT_EQ(boxes.boxes[0].text,
              "Baud Rate: 115200\nBits: 8\nParity: None\nStopBits: 1 stop bit");
    EXPECT_EQ(boxes.boxes[0].type, MB_OK);

    // ReadGolden gives an empty result for a missing file. The size check stops the test there,
    // before an empty expectation is compared with the print.
    const Bytes golden = ReadGolden("sample_receipt.bin");
    ASSERT_EQ(golden.size(), 728u);
    EXPECT_EQ(link.PrintSample(), 1);
    EXPECT_EQ(printer.Received(golden.size()), golden);
}

TEST_F(LinkOnVirtualPrinter, DeviceSurvivesCloseAndReopen) {
    ASSERT_EQ(link.OpenPort("COM3"), 1);
    EXPECT_EQ(link.ClosePort(), 1);
    ASSERT_EQ(link.OpenPort("COM3"), 1);
    const Bytes golden = ReadGolden("test_barcode.bin");
    ASSERT_EQ(golden.size(), 23u);
    EXPECT_EQ(link.PrintTestBarcode(), 1);
    EXPECT_EQ(printer.Received(golden.size()), golden);
}

// COM3 is registered, so the names with separators or parent steps would reach a real entry if
// they were used as paths. Each must fail just as the unknown COM9 and the empty name do.
TEST_F(LinkOnVirtualPrinter, NameThatNamesNoDeviceShowsTheSystemText) {
    for (const char* name : {"COM9", "..\\COM3", "devices/COM3", "../devices/COM3", ""}) {
        SCOPED_TRACE(name);
        boxes.boxes.clear();
        EXPECT_EQ(link.OpenPort(name), 0);
        EXPECT_EQ(link.IsOpen(), 0);
        EXPECT_EQ(link.m_hPort, INVALID_HANDLE_VALUE);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, "Open Port Last Error Message ");
        EXPECT_EQ(boxes.boxes[0].type, MB_ICONERROR);
        EXPECT_EQ(boxes.boxes[0].owner, nullptr);
        ASSERT_NE(link.m_pszErrorText, nullptr);
        EXPECT_EQ(boxes.boxes[0].text, link.m_pszErrorText);
        // The error code must still be readable after the message box has been shown.
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    }
}

// The link opens its port with share mode 0, so a second open is denied while the first handle
// lives.
TEST_F(LinkOnVirtualPrinter, SecondOpenerIsRefused) {
    ASSERT_EQ(link.OpenPort("COM3"), 1);
    CPrinterLink other;
    // Drops the settings report of the first open, so the count below covers only the refused one.
    boxes.boxes.clear();
    EXPECT_EQ(other.OpenPort("COM3"), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Open Port Last Error Message ");
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
}  // namespace posbench::printer::testing
