// Corvane's dialog, headless, with the system's device calls, against the virtual
// printer program reached over RFC 2217: a printer that holds CTS low (switched off, or
// busy once the port has opened) makes the print jobs fail within the write time-out
// with nothing sent, and the dialog goes on; and the sample receipt through pyserial's
// server to the printer on a pseudo-terminal. Then the printer on the network taking
// raw TCP (COM4 -> tcp://127.0.0.1:PORT): the reset and the sample receipt arrive
// whole, a printer that stops reading fails a job once its window is full, and a
// printer that is not there gives the open error boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/comm/device_namespace.h"
#include "platform/ui/headless/test_driver.h"
#include "printer/corvane_resource_ids.h"
#include "printer/corvane_resources.h"
#include "printer/printer_dlg.h"
#include "printer/the_printer_link.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"
#include "tests/printer/dialog/printer_dialog_fixture.h"
#include "tests/printer/dialog/sample_receipt_check.h"
#include "tests/support/private_namespace.h"

using namespace posbench::printer;

namespace {

using posbench::comm::testing::ChildProcess;
using posbench::comm::testing::PyserialServer;
using posbench::printer::testing::CommandLines;
using Clock = std::chrono::steady_clock;

// The link's write time-out for one barber-pole line (34 bytes) is 1 ms a byte plus 3 s.
constexpr double kWriteTimeoutMs = 3000;
// The failure must come from that time-out, not sooner, and well within this bound.
constexpr double kGenerousBoundMs = 20000;

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The virtual-printer program in the test's namespace; its output is its log.
class PrinterProgram {
  public:
    bool Start(std::vector<std::string> args, const std::string& registered) {
        args.insert(args.begin(), VIRTUAL_PRINTER_PROGRAM);
        return m_process.Start(args) && WaitForLog(registered, 10'000);
    }
    // Reads the log until a line after the one found last holds text.
    bool WaitForLog(const std::string& text, int timeoutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const size_t at = m_log.find(text, m_searchFrom);
            if (at != std::string::npos) {
                m_searchFrom = m_log.find('\n', at);
                return true;
            }
            if (Clock::now() >= end) return false;
            if (const auto line = m_process.ReadLine(100)) m_log += *line + "\n";
        }
    }
    // The log so far.
    const std::string& Log() {
        while (const auto line = m_process.ReadLine(0)) m_log += *line + "\n";
        return m_log;
    }
    // The first path the program registered its name at: "COM3 -> TARGET  (...)".
    std::string Target(const std::string& name) const {
        const std::string head = name + " -> ";
        const size_t at = m_log.find(head);
        if (at == std::string::npos) return "";
        const size_t from = at + head.size();
        return m_log.substr(from, m_log.find(' ', from) - from);
    }

  private:
    ChildProcess m_process;
    std::string m_log;
    size_t m_searchFrom = 0;
};

class CorvaneOverNetwork : public ::testing::Test {
  protected:
    CorvaneOverNetwork() { corvane_testing::ResetPrinterLink(); }
    ~CorvaneOverNetwork() override {
        ui.Close();
        ThePrinterLink().ClosePort();
        corvane_testing::ResetPrinterLink();
    }

    // Opens the dialog and the port with its button; the dialog sends its reset.
    void OpenDialogOn(int comButton) {
        ui.Open(dlg);
        ui.ExpectMessageBox("SERIAL COMM DATA");
        ui.Click(comButton);
        ASSERT_TRUE(ThePrinterLink().IsOpen());
        ui.ClearRecord();
    }

    // Presses a button whose write must fail: its box comes after the write time-out.
    void PressExpectingBox(int button, const char* caption, const char* text) {
        ui.ClearRecord();
        ui.ExpectMessageBox(caption);
        const auto start = Clock::now();
        ui.Click(button);
        const double took = MillisecondsSince(start);
        EXPECT_EQ(ui.MessageBoxes().size(), 1u) << caption;
        if (!ui.MessageBoxes().empty()) {
            EXPECT_EQ(ui.MessageBoxes()[0].text, text);
            EXPECT_EQ(ui.MessageBoxes()[0].type, MB_ICONINFORMATION);
        }
        EXPECT_GE(took, kWriteTimeoutMs - 50) << caption << ": the write did not wait for CTS";
        EXPECT_LT(took, kGenerousBoundMs) << caption;
    }

    // The lines of the printer's command log, one per command it read.
    std::vector<std::string> Commands() { return CommandLines(printer.Log()); }

    corvane_testing::CorvaneResourcesRegistered resources;
    posbench::testing::PrivateNamespace ns;
    PrinterProgram printer;
    posbench::ui::testing::HeadlessDriver ui;
    CPrinterDlg dlg;
};

TEST_F(CorvaneOverNetwork, APrinterThatIsOffReportsTheFirstPrintAndSendsNothing) {
    ASSERT_TRUE(printer.Start({"COM3", "--rfc2217", "--offline", "--out", ns.out}, "COM3 -> "))
        << printer.Log();
    EXPECT_THAT(printer.Target("COM3"), ::testing::StartsWith("rfc2217://127.0.0.1:"));
    OpenDialogOn(IDC_COM3);  // its reset waits out the time-out unreported

    PressExpectingBox(IDC_PRINT_BARBER_POLE, "SEND ERROR", "Failed to Send to COM Port");
    EXPECT_EQ(ThePrinterLink().m_dwBytesWritten, 0u) << "nothing left while CTS was low";
    ASSERT_EQ(ui.Sounds().size(), 1u);
    EXPECT_EQ(ui.Sounds()[0].name, "ps.wav");

    PressExpectingBox(IDC_LINE_FEED, "ERROR SENDING", "Failded to send Line Feed");
    EXPECT_EQ(ThePrinterLink().m_dwBytesWritten, 0u);

    // The dialog goes on: the port closes and the COM buttons come back.
    ui.Click(IDC_CLOSE_PORT);
    EXPECT_FALSE(ThePrinterLink().IsOpen());
    EXPECT_TRUE(ui.Enabled(IDC_COM3));
    EXPECT_FALSE(ui.Enabled(IDC_PRINT_BARBER_POLE));
    EXPECT_THAT(Commands(), ::testing::IsEmpty()) << printer.Log();
    EXPECT_THAT(printer.Log(), ::testing::HasSubstr("tool connected"));
}

// Busy after two bytes, for longer than the write time-out: the port opens and its
// reset goes through, then CTS drops and the first print fails. When CTS is back, only
// what came after it reaches the printer, and the next command works.
TEST_F(CorvaneOverNetwork, APrinterThatGoesBusyAfterTheResetFailsTheFirstPrint) {
    ASSERT_TRUE(printer.Start(
        {"COM3", "--rfc2217", "--busy-after", "2", "--busy-ms", "10000", "--out", ns.out},
        "COM3 -> "))
        << printer.Log();
    OpenDialogOn(IDC_COM3);
    ASSERT_TRUE(printer.WaitForLog("CTS off", 10'000)) << printer.Log();
    // Time for the server's notice to reach the port, on a loaded machine too.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    PressExpectingBox(IDC_PRINT_BARBER_POLE, "SEND ERROR", "Failed to Send to COM Port");
    EXPECT_EQ(ThePrinterLink().m_dwBytesWritten, 0u);

    ASSERT_TRUE(printer.WaitForLog("ready: CTS on", 15'000)) << printer.Log();
    ui.ClearRecord();
    ui.Click(IDC_LINE_FEED);
    EXPECT_THAT(ui.MessageBoxes(), ::testing::IsEmpty());
    ASSERT_TRUE(printer.WaitForLog("CTS off", 10'000))
        << printer.Log();  // the line feed's two bytes
    const std::vector<std::string> commands = Commands();
    ASSERT_EQ(commands.size(), 3u) << printer.Log();
    EXPECT_THAT(commands[0], ::testing::HasSubstr("1B 40"));
    EXPECT_THAT(commands[1], ::testing::HasSubstr(" 0A "));
    EXPECT_THAT(commands[2], ::testing::HasSubstr(" 0D "));
}

TEST_F(CorvaneOverNetwork, TheSampleReceiptThroughPyserialsServerIsTheReviewedOne) {
    ASSERT_TRUE(printer.Start({"COM3", "--out", ns.out}, "COM3 -> /dev/pts/")) << printer.Log();
    PyserialServer server;
    std::string error;
    ASSERT_TRUE(server.Start(printer.Target("COM3"), &error)) << error;
    ASSERT_TRUE(posbench::comm::RegisterDevice(
        "COM5", "rfc2217://127.0.0.1:" + std::to_string(server.Port()), &error))
        << error;

    OpenDialogOn(IDC_COM5);
    const std::time_t pressed = std::time(nullptr);
    ui.Click(IDC_PRINT_SAMPLE);
    EXPECT_THAT(ui.MessageBoxes(), ::testing::IsEmpty());
    ASSERT_TRUE(printer.WaitForLog("receipt 1 (cut)", 15'000)) << printer.Log();
    const std::time_t printed = std::time(nullptr);
    posbench::printer::testing::ExpectSampleReceipt(ReadText(ns.out + "/receipt-1.txt"),
                                                    printer.Log(), pressed, printed);
}

// The printer serving raw TCP, registered as COM4.
class CorvaneOnTcpPrinter : public CorvaneOverNetwork {
  protected:
    void StartPrinter(std::vector<std::string> options) {
        options.insert(options.begin(), {"COM4", "--tcp=0", "--out", ns.out});
        ASSERT_TRUE(printer.Start(options, "COM4 -> ")) << printer.Log();
        ASSERT_THAT(printer.Target("COM4"), ::testing::StartsWith("tcp://127.0.0.1:"));
    }
};

TEST_F(CorvaneOnTcpPrinter, TheResetAndTheSampleReceiptArriveWhole) {
    StartPrinter({});
    OpenDialogOn(IDC_COM4);
    ASSERT_TRUE(printer.WaitForLog("tool connected", 10'000)) << printer.Log();
    const std::time_t pressed = std::time(nullptr);
    ui.Click(IDC_PRINT_SAMPLE);
    EXPECT_THAT(ui.MessageBoxes(), ::testing::IsEmpty());
    ASSERT_TRUE(printer.WaitForLog("receipt 1 (cut)", 15'000)) << printer.Log();
    const std::time_t printed = std::time(nullptr);
    const std::vector<std::string> commands = Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_THAT(commands[0], ::testing::HasSubstr("1B 40  ESC @")) << "the reset on opening";
    posbench::printer::testing::ExpectSampleReceipt(ReadText(ns.out + "/receipt-1.txt"),
                                                    printer.Log(), pressed, printed);

    // Closing the port ends the connection; the printer then takes the next one.
    ui.Click(IDC_CLOSE_PORT);
    ASSERT_TRUE(printer.WaitForLog("tool disconnected", 10'000)) << printer.Log();
    ui.ExpectMessageBox("SERIAL COMM DATA");
    ui.Click(IDC_COM4);
    EXPECT_TRUE(ThePrinterLink().IsOpen());
    EXPECT_TRUE(printer.WaitForLog("tool connected", 10'000)) << printer.Log();
}

// A printer that stops reading (paper out, cover open) takes what its buffer holds, then
// its window closes: the job that finds it full fails within the write time-out, and
// the dialog goes on. (How many bytes it took: bench/offline_printer_bench.)
TEST_F(CorvaneOnTcpPrinter, APrinterThatStopsReadingFailsAJobWithinTheWriteTimeout) {
    StartPrinter({"--offline"});
    OpenDialogOn(IDC_COM4);
    EXPECT_EQ(ThePrinterLink().m_dwBytesWritten, 2u) << "the reset fits in the printer's buffer";
    ui.AcceptAllMessageBoxes();
    // Each Print Barber Pole is 547 bytes; the printer's buffer holds a few kilobytes.
    constexpr int kMostJobs = 100;
    int job = 1;
    for (; job <= kMostJobs; ++job) {
        const auto start = Clock::now();
        ui.Click(IDC_PRINT_BARBER_POLE);
        const double took = MillisecondsSince(start);
        if (ui.MessageBoxes().empty()) continue;
        EXPECT_EQ(ui.MessageBoxes()[0].caption, "SEND ERROR");
        EXPECT_EQ(ui.MessageBoxes()[0].text, "Failed to Send to COM Port");
        EXPECT_GE(took, kWriteTimeoutMs - 50) << "job " << job << " failed before its time-out";
        EXPECT_LT(took, kGenerousBoundMs) << "job " << job;
        std::printf("job %d failed after %.0f ms\n", job, took);
        break;
    }
    EXPECT_LT(job, 30) << "the printer's window is a few kilobytes, not a whole job list";
    EXPECT_LT(ThePrinterLink().m_dwBytesWritten, 547u);
    ui.Click(IDC_CLOSE_PORT);
    EXPECT_FALSE(ThePrinterLink().IsOpen());
    EXPECT_TRUE(ui.Enabled(IDC_COM4));
}

TEST_F(CorvaneOnTcpPrinter, APrinterThatIsNotThereGivesTheOpenErrorBoxes) {
    const uint16_t port = posbench::comm::testing::FreeLoopbackPort();
    std::string error;
    ASSERT_TRUE(
        posbench::comm::RegisterDevice("COM4", "tcp://127.0.0.1:" + std::to_string(port), &error))
        << error;
    ui.Open(dlg);
    ui.ClearRecord();
    ui.AcceptAllMessageBoxes();
    const auto start = Clock::now();
    ui.Click(IDC_COM4);
    const double took = MillisecondsSince(start);
    EXPECT_FALSE(ThePrinterLink().IsOpen());
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "Connection refused");
    EXPECT_EQ(ui.MessageBoxes()[1].text, "Could Not Open COM4");
    EXPECT_EQ(ui.MessageBoxes()[1].caption, "Communications Error KVD104");
    EXPECT_LT(took, kGenerousBoundMs);
    std::printf("the refused open showed its boxes after %.0f ms\n", took);
}

}  // namespace
