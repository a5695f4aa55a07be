// The virtual-printer program with the printer link: its receipts and log, its offline
// mode (a printer that is switched off), and the namespace entry it removes at exit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/comm/device_namespace.h"
#include "tests/printer/recording_device.h"
#include "tests/support/private_namespace.h"
#include "tests/support/read_text.h"
#include "tests/support/spawned_program.h"
#include "tests/support/timing.h"

// Runs the virtual printer as a separate process and drives it through the COM3 entry it creates,
// with CPrinterLink or a raw descriptor. The log is how the tests keep in step with it: they wait
// for the line naming the terminal before opening the port, and for a receipt's line before
// reading that receipt's files. Stopping the program must give exit status 0 and take the entry
// away. Bad arguments are tested without the wrapper class, since such a program exits before it
// announces a terminal.
extern char** environ;

namespace posbench::printer::testing {
namespace {

using posbench::testing::PrivateNamespace;

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using posbench::testing::ReadText;

// Waits (generously) until the file holds text containing what.
bool WaitForText(const std::string& path, const std::string& what) {
    // The file is read afresh on every try, because the other process is still adding to it.
    return posbench::testing::WaitFor(
        [&] { return ReadText(path).find(what) != std::string::npos; });
}

// Owns one running program. A constructor cannot use ASSERT, so the outcome is left in started,
// which a test must check before it opens COM3: until the log names the terminal, the entry may
// not exist.
class VirtualPrinterProgram {
  public:
    VirtualPrinterProgram(const PrivateNamespace& names, bool offline,
                          std::vector<std::string> more = {})
        : log(names.root + "/log") {
        std::vector<std::string> args = {VIRTUAL_PRINTER_PROGRAM, "COM3", "--out", names.out};
        if (offline) args.push_back("--offline");
        args.insert(args.end(), more.begin(), more.end());
        m_program.emplace(args, posbench::testing::SpawnOptions{"", log, ""});
        started = m_program->Started() && WaitForText(log, "COM3 -> /dev/pts/");
    }
    // Ends the process when a failed ASSERT leaves the test early. It also runs after a test has
    // called Stop itself, so stopping twice has to be harmless.
    ~VirtualPrinterProgram() { Stop(); }
    // Sends SIGTERM; the exit status.
    int Stop() { return m_program->Stop(); }

    std::string log;
    bool started = false;

  private:
    // Optional because the argument list has to be built in the constructor's body before the
    // program can start.
    std::optional<posbench::testing::SpawnedProgram> m_program;
};

class VirtualPrinterWithLink : public ::testing::Test {
  protected:
    // As a fixture member this outlives the program object local to each test, so the log and
    // output directories are still there while the program shuts down.
    PrivateNamespace names;
    RecordingBoxes boxes;
};

TEST_F(VirtualPrinterWithLink, LogsCommandsSavesReceiptsAndCleansUp) {
    VirtualPrinterProgram program(names, false);
    ASSERT_TRUE(program.started) << ReadText(program.log);
    EXPECT_TRUE(comm::ResolveDevice("COM3").has_value());

    CPrinterLink link;
    ASSERT_EQ(link.OpenPort("COM3"), 1);
    EXPECT_EQ(link.PrintSample(), 1);
    EXPECT_EQ(link.PrintBarberPole(), 1);
    ASSERT_EQ(link.ClosePort(), 1);

    // The link's writes can return before the program has decoded the bytes. Receipts come in
    // order, so waiting for the second covers the first as well.
    ASSERT_TRUE(WaitForText(program.log, "receipt 2 (cut)")) << ReadText(program.log);
    const std::string log = ReadText(program.log);
    // The parameter 49 is 0x31, that is 0x20 double width + 0x10 double height + 0x01 font B.
    EXPECT_NE(log.find("000006  1B 21 31  ESC ! 49  font B, double height, double width\n"),
              std::string::npos);
    EXPECT_NE(log.find("  DC2 : 1  printer-specific command, parameter 1\n"), std::string::npos);
    EXPECT_NE(log.find("  GS V 1  partial cut\n"), std::string::npos);

    const std::string first = ReadText(names.out + "/receipt-1.txt");
    // Two lines of 21 characters, each with its newline, make 44.
    EXPECT_EQ(first.substr(0, 44), "*********************\n** Harbor Lane BBQ **\n");
    EXPECT_NE(first.find("\n1234567890123\n"), std::string::npos);
    const std::string second = ReadText(names.out + "/receipt-2.txt");
    // The sample left font 8 x 16 selected: 70 characters a line.
    const std::string codes = " !\"#$%&'()*+,-./";
    // Four runs of 16 codes and 6 more make 70 characters, and the newline makes 71. The default
    // model fits 72 columns of font B, so no line wraps and the pole's sixteen lines give sixteen
    // newlines.
    EXPECT_EQ(second.substr(0, 71), codes + codes + codes + codes + " !\"#$%\n");
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 16);
    EXPECT_GT(std::filesystem::file_size(names.out + "/receipt-2.png"), 100u);

    EXPECT_EQ(program.Stop(), 0);
    EXPECT_FALSE(comm::ResolveDevice("COM3").has_value()) << "the entry goes with the program";
    // This looks at the link itself, so it also catches one left behind pointing to a terminal
    // that is gone.
    EXPECT_FALSE(std::filesystem::is_symlink(names.dir + "/COM3"));
}

// The program keeps the terminal open but does not read it, so blocks pile up in the terminal's
// buffer until a write times out.
TEST_F(VirtualPrinterWithLink, PrinterSwitchedOffMakesWritesFailInsteadOfHanging) {
    VirtualPrinterProgram program(names, true);
    ASSERT_TRUE(program.started) << ReadText(program.log);
    CPrinterLink link;
    ASSERT_EQ(link.OpenPort("COM3"), 1);
    // A short time-out keeps the test quick; the link's own is seconds long.
    COMMTIMEOUTS quick{};
    // The other fields stay zero, so a write gets 200 ms in total, whatever its size.
    quick.WriteTotalTimeoutConstant = 200;
    ASSERT_TRUE(SetCommTimeouts(link.m_hPort, &quick));

    const std::vector<BYTE> block(4096, 'x');
    const auto start = Clock::now();
    int accepted = 0;
    BOOL result = 1;
    // The cap of 1024 blocks, 4 MiB, ends the loop if something does read the bytes after all;
    // result is then still nonzero and the check below fails.
    while (result && accepted < 1024) {
        result = link.Write(block.data(), static_cast<LONG>(block.size()));
        if (result) ++accepted;
    }
    EXPECT_EQ(result, 0) << "the pseudo-terminal's buffer never filled";
    EXPECT_GT(accepted, 0) << "the first blocks fit in the buffer";
    // The failing write may have placed part of its block, so the count need not be zero, only
    // short of 4096.
    EXPECT_LT(link.m_dwBytesWritten, block.size());
    EXPECT_EQ(link.PrintBarberPole(), 0) << "the operator sees Failed to Send";
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(link.ClosePort(), 1);
    EXPECT_EQ(program.Stop(), 0);
}

// The gap of 0 overrides the 80mm model's own 15 mm, so the cut leaves no lines for a next ticket.
TEST_F(VirtualPrinterWithLink, AnswersStatusRequestsAndActsAsTheChosenModel) {
    VirtualPrinterProgram program(names, false, {"--model", "80mm", "--cutter-gap-mm", "0"});
    ASSERT_TRUE(program.started) << ReadText(program.log);
    const auto path = comm::ResolveDevice("COM3");
    ASSERT_TRUE(path.has_value());
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int fd = open(path->c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios raw{};
    tcgetattr(fd, &raw);
    // In line mode a read would wait for a newline, which the single status byte never brings, and
    // output processing could change the 0x0A sent below.
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    // DLE EOT 1, then 70 characters of font B and a cut.
    Bytes stream = {0x10, 0x04, 0x01, 0x1B, 0x21, 0x01};
    stream.insert(stream.end(), 70, 'b');
    stream.insert(stream.end(), {0x0A, 0x1D, 0x56, 0x01});
    ASSERT_EQ(write(fd, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
    // Waiting at most ten seconds here makes a missing answer a failure, where read alone would
    // block.
    pollfd wait = {fd, POLLIN, 0};
    ASSERT_EQ(poll(&wait, 1, 10000), 1) << "no status byte came back";
    uint8_t status = 0;
    ASSERT_EQ(read(fd, &status, 1), 1);
    EXPECT_EQ(status, 0x12) << "online, no error, paper present";
    close(fd);

    ASSERT_TRUE(WaitForText(program.log, "receipt 1 (cut)")) << ReadText(program.log);
    EXPECT_NE(ReadText(program.log).find("  DLE EOT 1  status request 1\n"), std::string::npos);
    // 64 columns of font B, and the whole line before the cut with no gap.
    EXPECT_EQ(ReadText(names.out + "/receipt-1.txt"),
              std::string(64, 'b') + "\n" + std::string(6, 'b') + "\n");
    const std::string page = ReadText(names.out + "/tickets.html");
    EXPECT_NE(page.find("<img src=\"receipt-1.png\""), std::string::npos);
    EXPECT_EQ(program.Stop(), 0);
}

TEST_F(VirtualPrinterWithLink, RefusesAnUnknownModelOrGap) {
    const std::string errors = names.root + "/errors";
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--model", "nope"},
                                                {"--cutter-gap-mm", "-1"},
                                                {"--cutter-gap-mm", "5mm"}}) {
        // Started directly, with its error output sent to a file: VirtualPrinterProgram would wait
        // for a terminal line that never comes.
        posbench::testing::SpawnedProgram program({VIRTUAL_PRINTER_PROGRAM, "COM3", bad[0], bad[1]},
                                                  {"", "", errors});
        ASSERT_TRUE(program.Started());
        // Comparing with an optional means that a result without an exit status fails as well as a
        // wrong one. The gap takes a bare number, so "5mm" is refused for its unit.
        EXPECT_EQ(program.WaitExit(std::chrono::seconds(30)), std::optional<int>(2)) << bad[1];
        EXPECT_NE(ReadText(errors).find("models: default, 80mm, 58mm"), std::string::npos);
        EXPECT_FALSE(comm::ResolveDevice("COM3").has_value());
    }
}

}  // namespace
}  // namespace posbench::printer::testing
