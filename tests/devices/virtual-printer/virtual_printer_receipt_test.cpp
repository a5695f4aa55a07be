// The virtual printer's receipts: layout, text and image of the reviewed print jobs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devices/virtual-printer/escpos_decoder.h"
#include "devices/virtual-printer/printer_session.h"
#include "devices/virtual-printer/receipt_image.h"
#include "devices/virtual-printer/receipt_layout.h"
#include "devices/virtual-printer/receipt_text.h"
#include "tests/printer/recording_device.h"
#include "tests/support/read_text.h"
#include "tests/support/temp_dir.h"

namespace posbench::vprinter {
namespace {

using printer::testing::Bytes;
using printer::testing::ReadGolden;

// The bars of 1234567890123: first digit 1 gives the parity pattern AABABB.
const std::string kBars = std::string("101")  // start guard
                          + "0010011"         // 2 A
                          + "0111101"         // 3 A
                          + "0011101"         // 4 B
                          + "0110001"         // 5 A
                          + "0000101"         // 6 B
                          + "0010001"         // 7 B
                          + "01010"           // centre guard
                          + "1001000"         // 8
                          + "1110100"         // 9
                          + "1110010"         // 0
                          + "1100110"         // 1
                          + "1101100"         // 2
                          + "1000010"         // 3
                          + "101";            // end guard

// Turns each of the 95 modules of kBars into one character, a '|' for a dark module and a space
// for a light one, which is how ReceiptText shows a barcode. The constants below call it during
// static initialization, so kBars has to stay defined above them.
std::string BarsText() {
    std::string text;
    for (char c : kBars) text += c == '1' ? '|' : ' ';
    return text;
}

// The barcode near the end takes three text lines: its digits, the bars, and the digits again. The
// four newlines after the last digit line are the blank lines fed before the cut.
const std::string kSampleText = std::string(
                                    "*********************\n"
                                    "** Harbor Lane BBQ **\n"
                                    "*********************\n"
                                    "09:05 Mon, March 07, 2011 Order 1234\n"
                                    "-----------------------------------------\n"
                                    "Pork Rib Plate               5.95\n"
                                    "Side 1 Beans\n"
                                    "Side 2 Frys\n"
                                    "Iced Tea                     1.00\n"
                                    "-----------------------------------------\n"
                                    "Hot Link Sandwich Plate      5.95\n"
                                    "Side 1 Slaw\n"
                                    "Side 2 Mac\n"
                                    "Root Beer large              1.50\n"
                                    "-----------------------------------------\n"
                                    "                    SUB     14.40\n"
                                    "                    TAX      1.08\n"
                                    "                  TOTAL****$15.48\n"
                                    "\n"
                                    "-----------------------------------------\n"
                                    "      Thanks for Dinning with us\n"
                                    "Please note our BBQ sauce is available \n"
                                    "at the register for sale. \n"
                                    "So Take some home.\n"
                                    "1234567890123\n") +
                                BarsText() + "\n1234567890123\n\n\n\n\n";

// Runs a stream through decoder and layout directly, with no session, files or log. Finish comes
// after Feed so that a command still pending at the end of the bytes also reaches the layout. The
// stream needs no cut: TakeReceipt hands over what has been laid out so far.
Receipt Lay(const Bytes& stream) {
    EscPosDecoder decoder;
    std::vector<Command> commands;
    decoder.Feed(stream.data(), stream.size(), commands);
    decoder.Finish(commands);
    ReceiptLayout layout;
    for (const Command& c : commands) layout.Apply(c);
    return layout.TakeReceipt();
}

using posbench::testing::ReadText;
using posbench::testing::TempDir;

TEST(VirtualPrinterReceipt, SampleReceiptComesOutAsItsTextBlocks) {
    const Bytes stream = ReadGolden("sample_receipt.bin");
    // The size check pins the recorded file, so a changed recording fails here and not as a
    // puzzling text difference further down.
    ASSERT_EQ(stream.size(), 728u);
    TempDir out;
    std::ostringstream log;
    PrinterSession session(out.path(), &log);
    session.Feed(stream.data(), stream.size());
    session.Finish();
    ASSERT_EQ(session.Receipts().size(), 1u) << "one cut, one receipt";
    EXPECT_EQ(session.Receipts()[0], kSampleText);
    EXPECT_EQ(ReadText(out.path() + "/receipt-1.txt"), kSampleText);
    // The first eight bytes of a PNG file are its fixed signature, enough to show that an image
    // was written without comparing pixels.
    EXPECT_EQ(ReadText(out.path() + "/receipt-1.png").substr(0, 8), "\x89PNG\r\n\x1A\n");
    // A log line holds the offset in the stream, the raw bytes, the command with its argument in
    // decimal, and its meaning. Here 0x10 is shown as 16 and is the double height bit of ESC !.
    EXPECT_NE(log.str().find("000000  1B 21 10  ESC ! 16  font A, double height\n"),
              std::string::npos);
    EXPECT_NE(log.str().find("receipt 1 (cut): " + out.path() + "/receipt-1.png"),
              std::string::npos);
}

TEST(VirtualPrinterReceipt, SampleReceiptPrintModes) {
    const Receipt receipt = Lay(ReadGolden("sample_receipt.bin"));
    // Index 24 is the highest one read below, so fewer than 25 lines must stop the test before it
    // reads past the end.
    ASSERT_GE(receipt.lines.size(), 25u);
    // The fields not named here keep their defaults, so comparing whole styles also proves that
    // the banner and the body are not emphasized.
    CharStyle banner{.fontB = true, .widthScale = 2, .heightScale = 2};
    CharStyle body{.fontB = true};
    CharStyle footer{.fontB = true, .emphasized = true};
    EXPECT_EQ(receipt.lines[1].chars[0].style, banner);
    // A font B character is 8 dots wide and the banner doubles it, so the second character starts
    // at dot 16. In the body, at normal width, it starts at dot 8.
    EXPECT_EQ(receipt.lines[1].chars[1].x, 16);
    EXPECT_EQ(receipt.lines[3].chars[0].style, body);
    EXPECT_EQ(receipt.lines[3].chars[1].x, 8);
    EXPECT_EQ(receipt.lines[19].chars[0].style, footer);
    EXPECT_EQ(receipt.lines[24].kind, ReceiptLine::Kind::kBarcode);
}

// The digits belong to the barcode's own line and are not separate text lines, so the receipt has
// one line, which ReceiptText spreads over three.
TEST(VirtualPrinterReceipt, TestBarcodeHasItsDigitsAboveAndBelow) {
    const Receipt receipt = Lay(ReadGolden("test_barcode.bin"));
    ASSERT_EQ(receipt.lines.size(), 1u);
    const ReceiptLine& line = receipt.lines[0];
    ASSERT_EQ(line.kind, ReceiptLine::Kind::kBarcode);
    EXPECT_EQ(line.barcode.hri, "1234567890123");
    EXPECT_TRUE(line.barcode.hriAbove);
    EXPECT_TRUE(line.barcode.hriBelow);
    EXPECT_EQ(ReceiptText(receipt), "1234567890123\n" + BarsText() + "\n1234567890123\n");
}

TEST(VirtualPrinterReceipt, DigitsGoWhereGsHPutsThem) {
    // GS k with type 2 is EAN-13 in the form whose digits run up to a zero byte, so the final 0x00
    // ends the command and is not data.
    const Bytes barcode = {0x1D, 0x6B, 0x02, '1', '2', '3', '4', '5', '6',
                           '7',  '8',  '9',  '0', '1', '2', '3', 0x00};
    // GS H takes 0 for no digits, 1 for above, 2 for below and 3 for both. The last case sends the
    // character '3', byte 0x33, which has to mean the same as the number 3.
    const struct {
        uint8_t position;
        std::string text;
    } cases[] = {
        {0, BarsText() + "\n"},
        {1, "1234567890123\n" + BarsText() + "\n"},
        {2, BarsText() + "\n1234567890123\n"},
        {'3', "1234567890123\n" + BarsText() + "\n1234567890123\n"},
    };
    for (const auto& c : cases) {
        // GS H must come before the barcode, because the position in force when the barcode is
        // laid out is the one that counts.
        Bytes stream = {0x1D, 0x48, c.position};
        stream.insert(stream.end(), barcode.begin(), barcode.end());
        // Without the cast to int the uint8_t would be printed as a character, unreadable for 0, 1
        // and 2.
        EXPECT_EQ(ReceiptText(Lay(stream)), c.text) << int(c.position);
    }
}

// The check digit weighs the digits 1 and 3 in turn. For 400638133393 the odd places add up to 20
// and the even places to 23, so 20 + 3 * 23 = 89, and 1 is missing to the next multiple of ten.
TEST(VirtualPrinterReceipt, TwelveDigitsGetTheirCheckDigit) {
    const Receipt receipt =
        Lay({0x1D, 0x6B, 0x02, '4', '0', '0', '6', '3', '8', '1', '3', '3', '3', '9', '3', 0x00});
    ASSERT_EQ(receipt.lines.size(), 1u);
    EXPECT_EQ(receipt.lines[0].barcode.hri, "4006381333931");
}

TEST(VirtualPrinterReceipt, BarberPoleInDoubleWidthFontB) {
    const Bytes pole = ReadGolden("barber_pole_35.bin");
    ASSERT_EQ(pole.size(), 595u);
    // ESC ! with 0x21 combines 0x01, font B, with 0x20, double width. That makes 16 dots a
    // character, so 35 characters take 560 of the 576 dots and no line wraps.
    Bytes stream = {0x1B, 0x21, 0x21};
    stream.insert(stream.end(), pole.begin(), pole.end());
    const Receipt receipt = Lay(stream);
    ASSERT_EQ(receipt.lines.size(), 16u) << "35 characters of 16 dots fit one line";
    EXPECT_EQ(LineText(receipt.lines[0]), " !\"#$%&'()*+,-./ !\"#$%&'()*+,-./ !\"");
    EXPECT_EQ(LineText(receipt.lines[15]), "/ !\"#$%&'()*+,-./ !\"#$%&'()*+,-./ !");
    EXPECT_EQ(receipt.lines[0].chars[34].x, 34 * 16);
}

// The paper is 576 dots wide: 576 / 8 = 72 characters in font B and 576 / 12 = 48 in font A. One
// character more than fits has to open a second line, so the two runs give four lines.
TEST(VirtualPrinterReceipt, LineWrapsAtThePaperEdgeAndInitializeResets) {
    Bytes stream = {0x1B, 0x21, 0x01};
    stream.insert(stream.end(), 73, 'b');  // 72 of 8 dots fit
    stream.push_back(0x0A);
    // ESC @ has to bring back font A. If font B stayed selected, the 49 characters that follow
    // would fit on one line and the receipt would have three lines.
    stream.insert(stream.end(), {0x1B, 0x40});
    stream.insert(stream.end(), 49, 'a');  // 48 of 12 dots fit
    stream.push_back(0x0A);
    const Receipt receipt = Lay(stream);
    ASSERT_EQ(receipt.lines.size(), 4u);
    EXPECT_EQ(receipt.lines[0].chars.size(), 72u);
    EXPECT_EQ(receipt.lines[1].chars.size(), 1u);
    EXPECT_EQ(receipt.lines[2].chars.size(), 48u);
    EXPECT_FALSE(receipt.lines[2].chars[0].style.fontB);
}

TEST(VirtualPrinterReceipt, HostileStreamCannotGrowTheReceiptWithoutBound) {
    // The feeds alone ask for far more paper than the limit. The commands after them, a feed of
    // 255 lines and the tallest barcode height, check that large arguments do not push the height
    // past it either.
    Bytes stream(200000, 0x0A);
    stream.insert(stream.end(), {0x1B, 0x64, 0xFF, 0x1D, 0x68, 0xFF});
    const Receipt receipt = Lay(stream);
    EXPECT_TRUE(receipt.truncated);
    EXPECT_LE(receipt.height, kMaxReceiptHeightDots);
    const std::string text = ReceiptText(receipt);
    // The notice is 45 characters long with its newline and has to be the very end of the text, so
    // whoever reads the receipt sees that it was cut short.
    EXPECT_EQ(text.substr(text.size() - 45), "[receipt too long: the rest was not printed]\n");
}

TEST(VirtualPrinterReceipt, TicketsPageShowsNewestFirstWithItsEscapedLog) {
    TempDir out;
    PrinterSession session(out.path(), nullptr);
    // GS V 1 is the cut. It ends each ticket by itself, so the page is expected on disk without a
    // call to Finish. The \x1D escape ends before the V, which is no hexadecimal digit.
    const std::string first = "first\n\x1DV\x01";
    const std::string second = "<script>&'\"</script>\n\x1DV\x01";
    for (const std::string& ticket : {first, second})
        session.Feed(reinterpret_cast<const uint8_t*>(ticket.data()), ticket.size());
    const std::string page = ReadText(out.path() + "/tickets.html");
    EXPECT_NE(page.find("<meta http-equiv=\"refresh\""), std::string::npos);
    const size_t newest = page.find("<img src=\"receipt-2.png\"");
    const size_t oldest = page.find("<img src=\"receipt-1.png\"");
    ASSERT_NE(newest, std::string::npos);
    ASSERT_NE(oldest, std::string::npos);
    EXPECT_LT(newest, oldest);
    EXPECT_EQ(page.find("<script>"), std::string::npos) << "outside text is never markup";
    // Two escapings apply in turn. The log quotes the text and puts a backslash before its inner
    // quote, and the page then replaces the HTML characters, so that inner quote ends up as a
    // backslash followed by &quot;.
    EXPECT_NE(page.find("TEXT  &quot;&lt;script&gt;&amp;&#39;\\&quot;&lt;/script&gt;&quot;"),
              std::string::npos);
    // Each ticket's own commands beside it.
    EXPECT_NE(page.find("&quot;first&quot;", oldest), std::string::npos);
    // The stretch between the two images belongs to the newer ticket. Finding the first ticket's
    // text there would mean that the page repeats earlier commands under a later receipt.
    EXPECT_EQ(page.substr(newest, oldest - newest).find("&quot;first&quot;"), std::string::npos);
}

// Each case blocks one output name and expects its error in the log and another output still
// written. The page has two cases because it involves two names, tickets.html.part and
// tickets.html, and either can fail.
TEST(VirtualPrinterReceipt, AFileThatCannotBeWrittenIsLoggedWithTheSystemsReason) {
    // A folder where a file should go: the printer still writes the others.
    const struct {
        const char* blocked;
        const char* logged;  // after the folder's path
        const char* stillWritten;
    } cases[] = {
        {"receipt-1.png", "cannot create %s/receipt-1.png: Is a directory", "receipt-1.txt"},
        {"receipt-1.txt", "cannot write %s/receipt-1.txt: Is a directory", "receipt-1.png"},
        {"tickets.html.part", "cannot write %s/tickets.html.part: Is a directory", "receipt-1.txt"},
        {"tickets.html", "cannot write %s/tickets.html: Is a directory", "receipt-1.png"},
    };
    for (const auto& c : cases) {
        TempDir out;
        // A directory in the way makes the write fail for root too, which removing write
        // permission would not do. It has to exist before the ticket is fed, because the cut
        // writes the files.
        std::filesystem::create_directory(out.path() + "/" + c.blocked);
        std::ostringstream log;
        PrinterSession session(out.path(), &log);
        const std::string ticket = "text\n\x1DV\x01";
        session.Feed(reinterpret_cast<const uint8_t*>(ticket.data()), ticket.size());
        std::string logged = c.logged;
        // The folder differs on each run, so the table holds %s and the real path replaces those
        // two characters here.
        logged.replace(logged.find("%s"), 2, out.path());
        EXPECT_NE(log.str().find("error: " + logged + "\n"), std::string::npos)
            << c.blocked << ": " << log.str();
        EXPECT_TRUE(std::filesystem::is_regular_file(out.path() + "/" + c.stillWritten))
            << c.blocked;
    }
}

// Counts the pixels darker than middle grey, so the pale edge of a smoothed glyph does not count
// as ink.
int DarkDots(const GrayImage& image) {
    int dark = 0;
    for (uint8_t p : image.pixels) dark += p < 128;
    return dark;
}

TEST(VirtualPrinterReceipt, ImageDrawsTheBarsFromTheDigits) {
    const Receipt receipt = Lay(ReadGolden("test_barcode.bin"));
    ASSERT_EQ(receipt.lines.size(), 1u);
    GlyphCache glyphs;
    const GrayImage image = DrawReceipt(receipt, glyphs);
    EXPECT_EQ(image.width, 576);
    const BarcodeBlock& code = receipt.lines[0].barcode;
    // Half way down the bars, below the digits above them.
    const int y = image.height / 2;
    std::string seen;
    // Samples the middle of each of the 95 modules, away from the edges where rounding could pick
    // the neighbour. With a module width of 3, module 2 is read at code.x + 6 + 1. The result is
    // compared with the pattern, so the bars are read back from the image itself.
    for (int module = 0; module < 95; ++module)
        seen += image.At(code.x + module * code.moduleWidth + code.moduleWidth / 2, y) < 128 ? '1'
                                                                                             : '0';
    EXPECT_EQ(seen, kBars);
}

TEST(VirtualPrinterReceipt, ImageShowsTheCharacterModes) {
    // Without the fonts the dot counts below would not measure real glyphs, so the test stops here
    // and names the package.
    ASSERT_TRUE(GlyphCache().FontsLoaded()) << "fonts-dejavu-core is needed";
    auto dots = [](const Bytes& mode) {
        Bytes stream = mode;
        stream.insert(stream.end(), {'H', 'a', 'm', 0x0A});
        GlyphCache glyphs;
        return DarkDots(DrawReceipt(Lay(stream), glyphs));
    };
    const int plain = dots({0x1B, 0x21, 0x00});
    EXPECT_GT(plain, 0);
    // The count doubles exactly because scaling repeats each dot of the normal glyph. A glyph
    // drawn anew at a larger size would only come close to 2 or 4 times.
    EXPECT_EQ(dots({0x1B, 0x21, 0x20}), 2 * plain) << "double width";
    EXPECT_EQ(dots({0x1B, 0x21, 0x30}), 4 * plain) << "double height and width";
    EXPECT_GT(dots({0x1B, 0x21, 0x08}), plain) << "emphasized";
    // Double strike is set by ESC G, a command of its own, and not by a bit of ESC !.
    EXPECT_GT(dots({0x1B, 0x47, 0x01}), plain) << "double strike";
    EXPECT_LT(dots({0x1B, 0x21, 0x01}), plain) << "font B is smaller";
}

}  // namespace
}  // namespace posbench::vprinter
