// Every ESC/POS command of the printer link in one table: what goes on the wire, and
// the print state the link keeps afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "printer/escpos_commands.h"
#include "tests/printer/recording_device.h"

namespace posbench::printer::testing {
namespace {

// Every case runs its operations on a freshly opened link that writes to a recording device, then
// states which writes were accepted and what print mode and line width remain. The link keeps its
// modes in one byte and sends the whole byte with each ESC ! command, so most mode cases chain
// several calls to show that earlier bits are carried along. The table feeds one parameterised
// test, which makes a new link and device for each case, so no state passes between cases.
struct CommandCase {
    const char* name;
    // Runs on an open link; returns the result of the last operation that has one.
    std::function<int(CPrinterLink&, RecordingDevice&)> run;
    // One element per accepted write, in order. A refused write is absent, and a command split
    // over two writes would not match.
    std::vector<Bytes> sent;
    // The bits seen in the cases: 0x01 for the 8x16 font, 0x08 emphasized, 0x10 double height,
    // 0x20 double width.
    BYTE modeAfter;
    LONG widthAfter;
    int result = -1;  // -1: no result to check
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase; failures then print the case's name.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

void Reopen(CPrinterLink& link) {
    link.ClosePort();
    link.OpenPort("COM3");
}

// The array also holds the literal's terminating zero, so callers pass 13, not its size.
const BYTE kThirteen[] = "1234567890123";

const CommandCase kCases[] = {
    {"DoubleHeightThenDoubleWidthResendAllBits",
     [](CPrinterLink& l, RecordingDevice&) {
         l.SetDoubleHeight(1);
         // The second command carries both bits: 0x10 | 0x20 = 0x30.
         l.SetDoubleWidth(1);
         return -1;
     },
     {{0x1B, 0x21, 0x10}, {0x1B, 0x21, 0x30}},
     0x30,
     32},
    {"DoubleOffClearsOnlyItsBit",
     [](CPrinterLink& l, RecordingDevice&) {
         l.SetDoubleHeight(1);
         l.SetDoubleWidth(1);
         l.SetDoubleHeight(0);
         l.SetDoubleWidth(0);
         return -1;
     },
     {{0x1B, 0x21, 0x10}, {0x1B, 0x21, 0x30}, {0x1B, 0x21, 0x20}, {0x1B, 0x21, 0x00}},
     0x00,
     32},
    {"EmphasizedAnyNonzeroIsOnAndOffKeepsTheRest",
     [](CPrinterLink& l, RecordingDevice&) {
         l.SetDoubleHeight(1);
         l.SetEmphasized(5);
         const int on = l.IsEmphasized();
         l.SetEmphasized(0);
         // Two answers packed into one result: 10 means 1 after switching on and 0 after switching
         // off. Had the 5 been handed back as given, this would be 50.
         return on * 10 + l.IsEmphasized();
     },
     {{0x1B, 0x21, 0x10}, {0x1B, 0x21, 0x18}, {0x1B, 0x21, 0x10}},
     0x10,
     32,
     10},
    {"InitializeKeepsTheLinkModes",
     [](CPrinterLink& l, RecordingDevice&) {
         l.SetEmphasized(1);
         // ESC @ goes out, but the mode byte stays at 0x08, so the next mode command sends 0x08 |
         // 0x10 = 0x18 and brings emphasis back.
         l.InitializePrinter();
         l.SetDoubleHeight(1);
         return -1;
     },
     {{0x1B, 0x21, 0x08}, {0x1B, 0x40}, {0x1B, 0x21, 0x18}},
     0x18,
     32},
    {"FontsSetTheLineWidth",
     [](CPrinterLink& l, RecordingDevice&) {
         l.SelectFont8x16();
         // Read between the two fonts: 70 columns for 8x16. The 12x24 font then sets 48, and 32 is
         // the width of a link on which no font command has succeeded.
         const int width = l.m_nLineWidth;
         l.SelectFont12x24();
         return width;
     },
     {{0x1B, 0x21, 0x01}, {0x1B, 0x21, 0x00}},
     0x00,
     48,
     70},
    {"FontOnClosedLinkChangesModeNotWidth",
     [](CPrinterLink& l, RecordingDevice&) {
         l.ClosePort();
         // With the port closed the font bit is still set, and it goes out with the next mode
         // command: 0x01 | 0x20 = 0x21. The width follows only a successful write, so it stays 32.
         l.SelectFont8x16();
         const int width = l.m_nLineWidth;
         l.OpenPort("COM3");
         l.SetDoubleWidth(1);
         return width;
     },
     {{0x1B, 0x21, 0x21}},
     0x21,
     32,
     32},
    {"RefusedFontWriteKeepsWidthButNotMode",
     [](CPrinterLink& l, RecordingDevice& d) {
         // Write 1 is the font command itself. The mode changes before the write and the width
         // after it, so only the mode shows the new font.
         d.refusedWrites = {1};
         l.SelectFont8x16();
         return -1;
     },
     {},
     0x01,
     32},
    {"ShortFontWriteKeepsWidth",
     [](CPrinterLink& l, RecordingDevice& d) {
         // The device takes the command but reports a byte too few; that does not count as
         // success, so the width stays 32 instead of becoming 48.
         d.shortenBy = 1;
         l.SelectFont12x24();
         return -1;
     },
     {{0x1B, 0x21, 0x00}},
     0x00,
     32},
    {"PrintStateSurvivesCloseAndOpen",
     [](CPrinterLink& l, RecordingDevice&) {
         l.SetDoubleHeight(1);
         l.SelectFont8x16();
         // The same link object is closed and opened again, so 0x11 and width 70 are still there
         // and double width makes it 0x31.
         Reopen(l);
         l.SetDoubleWidth(1);
         return -1;
     },
     {{0x1B, 0x21, 0x10}, {0x1B, 0x21, 0x11}, {0x1B, 0x21, 0x31}},
     0x31,
     70},
    {"DoubleStrike",
     [](CPrinterLink& l, RecordingDevice&) {
         // Double strike has its own command and leaves the mode byte at 0; any nonzero argument,
         // negative too, is sent as 1.
         l.SetDoubleStrike(0);
         l.SetDoubleStrike(1);
         l.SetDoubleStrike(-7);
         return -1;
     },
     {{0x1B, 0x47, 0x00}, {0x1B, 0x47, 0x01}, {0x1B, 0x47, 0x01}},
     0x00,
     32},
    {"HriPositionAboveThreeBecomesThree",
     [](CPrinterLink& l, RecordingDevice&) {
         l.SetHriPosition(0);
         l.SetHriPosition(2);
         l.SetHriPosition(3);
         l.SetHriPosition(4);
         l.SetHriPosition(255);
         return -1;
     },
     {{0x1D, 0x48, 0x00},
      {0x1D, 0x48, 0x02},
      {0x1D, 0x48, 0x03},
      {0x1D, 0x48, 0x03},
      {0x1D, 0x48, 0x03}},
     0x00,
     32},
    {"Dc2ColonAboveTwoBecomesOne",
     [](CPrinterLink& l, RecordingDevice&) {
         l.SendDc2Colon(0);
         l.SendDc2Colon(2);
         // Values over the limit fall back to 1, not to the highest accepted value 2, unlike the
         // HRI position above.
         l.SendDc2Colon(3);
         l.SendDc2Colon(200);
         return -1;
     },
     {{0x12, 0x3A, 0x00}, {0x12, 0x3A, 0x02}, {0x12, 0x3A, 0x01}, {0x12, 0x3A, 0x01}},
     0x00,
     32},
    {"CutIsPartialCutAndAlwaysSucceeds",
     [](CPrinterLink& l, RecordingDevice& d) {
         // The refused write leaves no bytes on the wire, yet the result is still 1, so callers
         // can't learn of a failed cut from it.
         d.refusedWrites = {1};
         return l.Cut();
     },
     {},
     0x00,
     32,
     1},
    {"CutOnClosedLinkSendsNothing",
     [](CPrinterLink& l, RecordingDevice&) {
         l.ClosePort();
         return l.Cut();
     },
     {},
     0x00,
     32,
     1},
    {"CutOnOpenLink",
     [](CPrinterLink& l, RecordingDevice&) { return l.Cut(); },
     {{0x1D, 0x56, 0x01}},
     0x00,
     32,
     1},
    {"LineFeedIsLfThenCr",
     [](CPrinterLink& l, RecordingDevice&) {
         return l.Write(kLineFeedCarriageReturn, sizeof kLineFeedCarriageReturn);
     },
     {{0x0A, 0x0D}},
     0x00,
     32,
     1},
    {"BarcodeWithThirteenBytes",
     [](CPrinterLink& l, RecordingDevice&) { return l.PrintBarcode(kThirteen, 13); },
     {{0x1D, 0x6B, 0x02, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0x31, 0x32,
       0x33, 0x00}},
     0x00,
     32,
     1},
    {"BarcodeWithFourteenBytesIsRefused",
     [](CPrinterLink& l, RecordingDevice&) { return l.PrintBarcode("12345678901234", 14); },
     {},
     0x00,
     32,
     0},
    {"BarcodeWithNoData",
     [](CPrinterLink& l, RecordingDevice&) { return l.PrintBarcode(nullptr, 0); },
     {{0x1D, 0x6B, 0x02, 0x00}},
     0x00,
     32,
     1},
    {"BarcodeWithNegativeLengthSendsNothing",
     [](CPrinterLink& l, RecordingDevice&) { return l.PrintBarcode(kThirteen, -1); },
     {},
     0x00,
     32,
     0},
    {"BarcodeSystemSixIsTheLastAccepted",
     [](CPrinterLink& l, RecordingDevice&) {
         l.SetBarcodeSystem(6);
         return l.PrintBarcode("7", 1);
     },
     {{0x1D, 0x6B, 0x06, 0x37, 0x00}},
     0x00,
     32,
     1},
    {"BarcodeSystemSevenIsRefused",
     [](CPrinterLink& l, RecordingDevice&) {
         // The setter returns nothing, so the refusal shows when printing: result 0 and nothing
         // sent, with no return to the default system 2.
         l.SetBarcodeSystem(7);
         return l.PrintBarcode(kThirteen, 13);
     },
     {},
     0x00,
     32,
     0},
    {"BarcodeCountsAsPrintedWhenTheWriteFails",
     [](CPrinterLink& l, RecordingDevice& d) {
         // The result is 1 although no byte was accepted. A closed port or refused data gives 0,
         // so 1 does not prove that the barcode was printed.
         d.refuseAll = true;
         return l.PrintBarcode("1", 1);
     },
     {},
     0x00,
     32,
     1},
    {"BarcodeOnClosedLink",
     [](CPrinterLink& l, RecordingDevice&) {
         l.ClosePort();
         return l.PrintBarcode(kThirteen, 13);
     },
     {},
     0x00,
     32,
     0},
    {"ClosedLinkSendsNoCommandButKeepsModes",
     [](CPrinterLink& l, RecordingDevice&) {
         l.ClosePort();
         l.SetDoubleHeight(1);
         l.SetEmphasized(1);
         l.SetDoubleStrike(1);
         l.InitializePrinter();
         l.SetHriPosition(1);
         l.SendDc2Colon(1);
         // On a closed link this clears the font bit and leaves the width at 32, so the mode ends
         // as 0x10 | 0x08 = 0x18.
         l.SelectFont12x24();
         return -1;
     },
     {},
     0x18,
     32},
};

class CommandSet : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandSet, SendsTheBytesAndKeepsTheState) {
    const CommandCase& c = GetParam();
    // Set up before the link opens its port, and declared first so that the device outlives the
    // link.
    InstalledDoubles doubles;
    CPrinterLink link;
    ASSERT_TRUE(link.OpenPort("COM3"));
    const int result = c.run(link, doubles.device);

    std::vector<Bytes> accepted;
    for (const auto& w : doubles.device.writes)
        if (w.accepted) accepted.push_back(w.bytes);
    EXPECT_EQ(accepted, c.sent);
    EXPECT_EQ(link.m_byPrintMode, c.modeAfter);
    EXPECT_EQ(link.m_nLineWidth, c.widthAfter);
    if (c.result != -1) {
        EXPECT_EQ(result, c.result);
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Printer, CommandSet, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace posbench::printer::testing
