// The virtual-printer program as a network receipt printer (--tcp), driven through plain
// sockets as a point-of-sale program's network path drives it: one connection at a
// time with the next kept waiting, a connection that closes ending its ticket, status
// answers, and a printer that stops reading filling the sender's window.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/private_namespace.h"
#include "tests/support/read_text.h"
#include "tests/support/spawned_program.h"
#include "tests/support/timing.h"

namespace posbench::vprinter {
namespace {

using posbench::testing::PrivateNamespace;
using posbench::testing::ReadText;
using posbench::testing::WaitFor;

class TcpPrinterProgram {
  public:
    TcpPrinterProgram(const PrivateNamespace& names, std::vector<std::string> more)
        : log(names.root + "/log") {
        std::vector<std::string> args = {VIRTUAL_PRINTER_PROGRAM, "COM4", "--tcp=0", "--out",
                                         names.out};
        args.insert(args.end(), more.begin(), more.end());
        m_program.emplace(args, posbench::testing::SpawnOptions{"", log, ""});
        const std::string head = "COM4 -> tcp://127.0.0.1:";
        started = m_program->Started() && WaitForLog(head);
        const std::string text = ReadText(log);
        const size_t at = text.find(head);
        if (at != std::string::npos) port = std::stoi(text.substr(at + head.size()));
    }
    bool WaitForLog(const std::string& what) {
        return WaitFor([&] { return ReadText(log).find(what) != std::string::npos; });
    }
    // A connection to the printer; the kernel completes it even while another is served.
    int Connect() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    std::string log;
    bool started = false;
    int port = 0;

  private:
    std::optional<posbench::testing::SpawnedProgram> m_program;
};

bool SendAll(int fd, const std::string& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

// Bytes written to fd that the printer has not acknowledged yet.
int Unacknowledged(int fd) {
    int queued = -1;
    ::ioctl(fd, TIOCOUTQ, &queued);
    return queued;
}

// ESC @, a line of text, and, when asked, the feed and cut that end a ticket.
std::string Ticket(const std::string& text, bool cut) {
    std::string bytes = "\x1b@" + text + "\n";
    if (cut)
        bytes += std::string(
            "\x1b"
            "d\x05\x1dV\x00",
            6);
    return bytes;
}

TEST(VirtualPrinterOnTcp, ServesOneConnectionAtATimeAndEachEndsItsTicket) {
    PrivateNamespace names;
    TcpPrinterProgram printer(names, {});
    ASSERT_TRUE(printer.started) << ReadText(printer.log);

    const int first = printer.Connect();
    ASSERT_GE(first, 0);
    ASSERT_TRUE(printer.WaitForLog("tool connected")) << ReadText(printer.log);
    const int second = printer.Connect();
    ASSERT_GE(second, 0) << "the next connection waits in the queue";
    ASSERT_TRUE(SendAll(second, Ticket("Second ticket", true)));
    ::close(second);

    // The first is served: its status request answered, its text printed once it closes.
    ASSERT_TRUE(SendAll(first, Ticket("First ticket", false) + "\x10\x04\x01"));
    pollfd answer{first, POLLIN, 0};
    ASSERT_EQ(::poll(&answer, 1, 10'000), 1) << ReadText(printer.log);
    char status = 0;
    ASSERT_EQ(::recv(first, &status, 1, 0), 1);
    EXPECT_EQ(status, 0x12) << "an idle printer with paper";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadText(printer.log).find("Second ticket"), std::string::npos)
        << "the second connection was read while the first was open";
    ::close(first);

    ASSERT_TRUE(printer.WaitForLog("receipt 2 (cut)")) << ReadText(printer.log);
    const std::string log = ReadText(printer.log);
    EXPECT_NE(log.find("receipt 1 (not cut)"), std::string::npos) << log;
    EXPECT_NE(ReadText(names.out + "/receipt-1.txt").find("First ticket"), std::string::npos);
    EXPECT_NE(ReadText(names.out + "/receipt-2.txt").find("Second ticket"), std::string::npos);
    EXPECT_NE(ReadText(names.out + "/tickets.html").find("receipt-2.png"), std::string::npos);
}

// Busy after each 2000 bytes for 0.7 s: it stops reading, so once its buffer is full
// what the sender wrote stays unacknowledged until it reads again; then every byte
// arrives.
TEST(VirtualPrinterOnTcp, APrinterThatStopsReadingFillsTheSendersWindow) {
    PrivateNamespace names;
    TcpPrinterProgram printer(names, {"--busy-after", "2000", "--busy-ms", "700"});
    ASSERT_TRUE(printer.started) << ReadText(printer.log);
    const int fd = printer.Connect();
    ASSERT_GE(fd, 0);
    std::string text;  // 8200 bytes: the budget and the printer's buffer, and more
    for (int line = 0; line < 200; ++line)
        text += "Line " + std::to_string(1000 + line) + " " + std::string(30, '=') + "\n";
    ASSERT_TRUE(SendAll(fd, text));
    ASSERT_TRUE(printer.WaitForLog("busy for 700 ms: not reading")) << ReadText(printer.log);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GT(Unacknowledged(fd), 0) << "the printer's buffer held everything";

    ::close(fd);
    ASSERT_TRUE(printer.WaitForLog("receipt 1 (not cut)")) << ReadText(printer.log);
    const std::string printed = ReadText(names.out + "/receipt-1.txt");
    EXPECT_NE(printed.find("Line 1000"), std::string::npos);
    EXPECT_NE(printed.find("Line 1199"), std::string::npos) << "every byte sent shows on paper";
}

}  // namespace
}  // namespace posbench::vprinter
