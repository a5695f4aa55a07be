// How bytes reach the virtual printer: its command line and when it takes bytes.
#include <gtest/gtest.h>

#include "devices/virtual-printer/printer_options.h"
#include "devices/virtual-printer/printer_readiness.h"

namespace posbench::vprinter {
namespace {

// Checks how arguments become PrinterOptions and how PrinterReadiness paces reading, with no
// device or clock: the parser takes a vector of strings, and the time is a plain number passed in.
// The option tests reuse one options object for many parses, so a later case also runs over
// whatever the earlier ones set. In the readiness tests Took spends bytes and reports a change,
// Ready and Room tell whether and how much may be read, and Recover ends a busy spell, after which
// a new budget starts.
TEST(PrinterOptions, CommandLine) {
    PrinterOptions options;
    std::string error;
    ASSERT_TRUE(ParsePrinterOptions({"COM3"}, options, error)) << error;
    EXPECT_EQ(options.outDir, ".");
    EXPECT_FALSE(options.offline);
    EXPECT_FALSE(options.network.serve) << "a pseudo-terminal unless asked";
    EXPECT_EQ(options.busyAfter, 0);

    // The device name may stand between options, and a value may follow = or be the next argument.
    // Port 0 is a real value here, so it is network.serve and not a nonzero port that tells
    // whether the network was asked for.
    ASSERT_TRUE(
        ParsePrinterOptions({"--rfc2217=0", "COM3", "--out", "/tmp/x", "--offline", "--busy-after",
                             "512", "--busy-ms", "250", "--offline-after", "300"},
                            options, error))
        << error;
    EXPECT_EQ(options.name, "COM3");
    EXPECT_EQ(options.outDir, "/tmp/x");
    EXPECT_TRUE(options.offline);
    EXPECT_EQ(options.busyAfter, 512);
    EXPECT_EQ(options.busyMs, 250);
    EXPECT_EQ(options.offlineAfter, 300);
    EXPECT_TRUE(options.network.serve);
    EXPECT_EQ(options.network.port, 0);
    // The printer's own line: 115200 8N1 with RTS/CTS, which --line keeps unless it names a flow.
    EXPECT_EQ(posbench::line::Describe(options.network.line), "115200 8N1 RTS/CTS");
    ASSERT_TRUE(ParsePrinterOptions({"COM3", "--rfc2217", "--line", "9600,8,N,1"}, options, error));
    EXPECT_EQ(posbench::line::Describe(options.network.line), "9600 8N1 RTS/CTS");
    ASSERT_TRUE(
        ParsePrinterOptions({"COM3", "--rfc2217", "--line", "9600,8,N,1,none"}, options, error));
    EXPECT_EQ(posbench::line::Describe(options.network.line), "9600 8N1");

    // A network receipt printer: raw TCP, on 9100 unless a port is given.
    ASSERT_TRUE(ParsePrinterOptions({"COM4", "--tcp"}, options, error)) << error;
    EXPECT_TRUE(options.tcp);
    EXPECT_EQ(options.tcpPort, 9100);
    EXPECT_EQ(options.network.listenAddress, "127.0.0.1") << "loopback unless told otherwise";
    // --listen is accepted because --tcp opens a listener; with a bare device name it is among the
    // refusals below.
    ASSERT_TRUE(ParsePrinterOptions({"COM4", "--tcp=0", "--listen", "::1"}, options, error))
        << error;
    EXPECT_EQ(options.tcpPort, 0);
    EXPECT_EQ(options.network.listenAddress, "::1");

    // Each entry breaks one rule: a port past 65535, empty or with the letter O for zeros; two
    // transports at once; --line or --listen without a transport it applies to; no device name, or
    // two; a missing, negative or malformed value; a value given to a plain switch; an unknown
    // model; a name holding a path.
    const std::vector<std::vector<std::string>> bad = {
        {"COM4", "--tcp=65536"},
        {"COM4", "--tcp="},
        {"COM4", "--tcp=91OO"},
        {"COM4", "--tcp", "--rfc2217"},
        {"COM4", "--tcp", "--line", "9600,8,N,1"},
        {"COM4", "--listen", "::1"},
        {},
        {"--offline"},
        {"COM3", "COM4"},
        {"COM3", "--out"},
        {"COM3", "--busy-after", "many"},
        {"COM3", "--busy-ms", "-1"},
        {"COM3", "--offline-after", "-1"},
        {"COM3", "--loud"},
        {"COM3", "--offline=1"},
        {"COM3", "--model", "75mm"},
        {"COM3", "--cutter-gap-mm", "101"},
        {"../COM3"},
        {"COM3", "--line", "115200,8,N,1"},
        {"COM3", "--rfc2217", "--line", "115200,8,N"},
    };
    for (const auto& args : bad)
        EXPECT_FALSE(ParsePrinterOptions(args, options, error)) << ::testing::PrintToString(args);
    // The loop above checks only that parsing fails. This pins the message too: the option has to
    // be reported, not the stray 1 behind it, which could pass for a second device name.
    EXPECT_FALSE(ParsePrinterOptions({"COM3", "--loud", "1"}, options, error));
    EXPECT_EQ(error, "unknown option --loud");
    EXPECT_TRUE(ParsePrinterOptions({"COM3", "--model", "58mm"}, options, error)) << error;
    EXPECT_EQ(options.model, "58mm");
}

using Change = PrinterReadiness::Change;

// Paper, cover and cutter go into options.state, which shapes the status answers, while
// options.offline decides whether bytes are read. The two must stay apart: a printer out of paper
// has to go on reading or it could not answer a status request.
TEST(PrinterOptions, StateOfTheStatusAnswers) {
    PrinterOptions options;
    std::string error;
    ASSERT_TRUE(ParsePrinterOptions({"COM3"}, options, error)) << error;
    EXPECT_FALSE(options.state.Offline());
    ASSERT_TRUE(
        ParsePrinterOptions({"COM3", "--paper", "near-end", "--cover", "open"}, options, error))
        << error;
    EXPECT_EQ(options.state.paper, Paper::kNearEnd);
    EXPECT_TRUE(options.state.coverOpen);
    ASSERT_TRUE(
        ParsePrinterOptions({"COM3", "--paper", "out", "--error", "cutter"}, options, error));
    EXPECT_EQ(options.state.paper, Paper::kOut);
    EXPECT_TRUE(options.state.cutterError);
    EXPECT_FALSE(options.offline) << "an off-line printer still reads; --offline is switched off";
    // The normal condition has no spelling for the cover: leaving the option out means closed, and
    // "closed" itself is refused.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"COM3", "--paper"},
                                                {"COM3", "--paper", "low"},
                                                {"COM3", "--cover", "closed"},
                                                {"COM3", "--error", "jam"}}) {
        EXPECT_FALSE(ParsePrinterOptions(bad, options, error)) << ::testing::PrintToString(bad);
    }
}

// The budget is 100 bytes and the busy time 500. Took(60) leaves 40; Took(40) at time 20 spends
// the rest, so the printer is busy until 20 + 500 = 520.
TEST(PrinterReadiness, GoesBusyAfterEachBudgetForItsTime) {
    PrinterReadiness printer(false, 100, 500);
    EXPECT_TRUE(printer.Ready(0));
    EXPECT_EQ(printer.Room(), 100);
    EXPECT_EQ(printer.Took(60, 10), Change::kNone);
    EXPECT_EQ(printer.Room(), 40);
    EXPECT_EQ(printer.Took(40, 20), Change::kBusy) << "the budget is spent";
    EXPECT_FALSE(printer.Ready(20));
    EXPECT_EQ(printer.BusyUntil(), 520);
    // The end time itself counts as over: 519 is still busy, 520 is not. Recover returns true just
    // for the call that ends the spell, so a caller can act on the change once.
    EXPECT_FALSE(printer.Recover(519));
    EXPECT_FALSE(printer.Ready(519));
    EXPECT_TRUE(printer.Recover(520));
    EXPECT_FALSE(printer.Recover(521)) << "ends once";
    EXPECT_TRUE(printer.Ready(521));
    EXPECT_EQ(printer.Room(), 100) << "a new budget";
}

// A budget of 0 means no limit, not no bytes. Room must then still give a usable read size, even
// after a megabyte has been taken.
TEST(PrinterReadiness, OfflineNeverReadsAndNoBudgetNeverTires) {
    PrinterReadiness offline(true, 0, 500);
    EXPECT_FALSE(offline.Ready(0));
    EXPECT_FALSE(offline.Ready(1000000));
    PrinterReadiness tireless(false, 0, 500);
    EXPECT_EQ(tireless.Took(1L << 20, 0), Change::kNone);
    EXPECT_TRUE(tireless.Ready(1));
    EXPECT_GT(tireless.Room(), 4096);
}

// The fourth argument, 250, counts bytes over the printer's whole life, while the budget of 100
// starts again after each busy spell. Two full budgets use 200, so Room gives 250 - 200 = 50 and
// not 100, and taking those 50 reports kOffline instead of kBusy.
TEST(PrinterReadiness, GoesOfflineForGoodAfterItsBytesEvenWhenBusyComesFirst) {
    PrinterReadiness printer(false, 100, 500, 250);
    EXPECT_EQ(printer.Took(100, 0), Change::kBusy);
    EXPECT_TRUE(printer.Recover(500));
    EXPECT_EQ(printer.Took(100, 600), Change::kBusy);
    EXPECT_TRUE(printer.Recover(1100));
    EXPECT_EQ(printer.Room(), 50) << "no read runs past the bytes it takes";
    EXPECT_EQ(printer.Took(50, 1200), Change::kOffline);
    EXPECT_FALSE(printer.Ready(1000000));
    // Zero as the fourth argument means off from the start, unlike a zero budget. Leaving it out,
    // as the tests above do, sets no such limit.
    EXPECT_FALSE(PrinterReadiness(false, 0, 0, 0).Ready(0)) << "after no bytes: off at once";
}

}  // namespace
}  // namespace posbench::vprinter

namespace posbench::vprinter {
namespace {

// With --attach the path takes the place of the device name, so giving both is refused, and so is
// serving over --rfc2217 as well. --line is allowed here, though a bare device name refuses it,
// because an attached terminal has line settings to apply.
TEST(PrinterOptions, AttachNamesTheTerminalInsteadOfADeviceName) {
    PrinterOptions options;
    std::string error;
    ASSERT_TRUE(ParsePrinterOptions({"--attach", "/dev/ttyUSB1", "--offline"}, options, error))
        << error;
    EXPECT_EQ(options.network.attach, "/dev/ttyUSB1");
    EXPECT_TRUE(options.offline);
    EXPECT_EQ(posbench::line::Describe(options.network.line), "115200 8N1 RTS/CTS");
    ASSERT_TRUE(ParsePrinterOptions({"--attach", "/dev/ttyUSB1", "--line", "9600,8,N,1,none"},
                                    options, error))
        << error;
    EXPECT_EQ(posbench::line::Describe(options.network.line), "9600 8N1");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"COM3", "--attach", "/dev/ttyUSB1"}, {"--attach", "/dev/ttyUSB1", "--rfc2217"}})
        EXPECT_FALSE(ParsePrinterOptions(args, options, error)) << ::testing::PrintToString(args);
}

}  // namespace
}  // namespace posbench::vprinter
