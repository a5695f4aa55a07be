// What the virtual printer puts on paper for the common command set: alignment,
// margins, sizes, spacing and feeds, code pages, character decorations, images,
// symbols, the models' fonts and wrapping, and the cutter above the head.
#include <gtest/gtest.h>

#include "devices/virtual-printer/escpos_decoder.h"
#include "devices/virtual-printer/receipt_image.h"
#include "devices/virtual-printer/receipt_layout.h"
#include "devices/virtual-printer/receipt_text.h"
#include "tests/devices/virtual-printer/decode_stream.h"
#include "tests/printer/recording_device.h"

namespace posbench::vprinter {
namespace {

using printer::testing::Bytes;

using testing::DecodeWhole;

// Every ticket the stream gives: one per cut, then the paper left at the end if it has
// anything printed on it.
std::vector<Receipt> Tickets(const Bytes& stream, const PrinterModel& model = DefaultPrinterModel(),
                             int cutterGapDots = -1, std::vector<std::string>* notes = nullptr) {
    ReceiptLayout layout(model, cutterGapDots);
    std::vector<Receipt> tickets;
    for (const Command& c : DecodeWhole(stream)) {
        std::string note;
        if (layout.Apply(c, &note)) tickets.push_back(layout.TakeReceipt());
        if (notes && !note.empty()) notes->push_back(note);
    }
    if (!layout.Empty()) tickets.push_back(layout.TakeReceipt());
    return tickets;
}

Receipt Lay(const Bytes& stream) {
    std::vector<Receipt> tickets = Tickets(stream);
    return tickets.empty() ? Receipt{} : tickets.front();
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

PrinterModel Model(const char* name) {
    return *FindPrinterModel(name);
}

TEST(VirtualPrinterLayout, AlignmentMarginAndPrintArea) {
    const struct {
        Bytes setup;
        int firstX;
    } cases[] = {
        {{}, 0},
        {{0x1B, 'a', 1}, (576 - 48) / 2},
        {{0x1B, 'a', '2'}, 576 - 48},
        {{0x1D, 'L', 40, 0}, 40},
        {{0x1D, 'L', 40, 0, 0x1D, 'W', 200, 0, 0x1B, 'a', 1}, 40 + (200 - 48) / 2},
        {{0x1D, 'L', 40, 0, 0x1D, 'W', 200, 0, 0x1B, 'a', 2}, 40 + 200 - 48},
        {{0x1B, '$', 100, 0}, 100},
    };
    for (const auto& c : cases) {
        const Receipt receipt = Lay(Join({c.setup, Text("abcd"), {0x0A}}));
        ASSERT_EQ(receipt.lines.size(), 1u);
        EXPECT_EQ(receipt.lines[0].chars[0].x, c.firstX) << ::testing::PrintToString(c.setup);
    }
}

TEST(VirtualPrinterLayout, TextWrapsAtThePrintArea) {
    // 120 dots hold ten characters of font A.
    const Receipt receipt = Lay(Join({{0x1D, 'W', 120, 0}, Text("abcdefghijkl"), {0x0A}}));
    ASSERT_EQ(receipt.lines.size(), 2u);
    EXPECT_EQ(LineText(receipt.lines[0]), "abcdefghij");
    EXPECT_EQ(LineText(receipt.lines[1]), "kl");
}

TEST(VirtualPrinterLayout, SizesSpacingAndFeeds) {
    const Receipt sized = Lay({0x1D, '!', 0x32, 'A', 'B', 0x0A});
    ASSERT_EQ(sized.lines.size(), 1u);
    EXPECT_EQ(sized.lines[0].chars[1].x, 4 * 12) << "four times as wide";
    EXPECT_EQ(sized.lines[0].height, 3 * 24 + ReceiptLayout::kHriGap) << "three times as tall";

    const Receipt spaced = Lay({0x1B, ' ', 3, 'A', 'B', 0x0A});
    EXPECT_EQ(spaced.lines[0].chars[1].x, 15) << "three dots right of each character";

    const Receipt fed = Lay({'A', 0x1B, 'J', 50, 0x1B, '3', 60, 'B', 0x0A, 0x1B, 'd', 3});
    ASSERT_EQ(fed.lines.size(), 5u);
    EXPECT_EQ(fed.lines[0].height, 50) << "ESC J feeds its dots";
    EXPECT_EQ(fed.lines[1].height, 60) << "ESC 3 sets the line spacing";
    EXPECT_EQ(fed.height, 50 + 60 + 3 * 60) << "ESC d feeds three lines";
}

TEST(VirtualPrinterLayout, CodePagesShowTheirCharacters) {
    const struct {
        uint8_t table, byte;
        char32_t shown;
    } cases[] = {
        {0, 0x81, U'ü'},  {0, 0xB0, U'░'},  {0, 0xE1, U'ß'},  {0, 0x9B, U'¢'},
        {2, 0xD5, U'ı'},  {2, 0x9B, U'ø'},  {19, 0xD5, U'€'}, {19, 0x9B, U'ø'},
        {16, 0x80, U'€'}, {16, 0xE9, U'é'}, {7, 0x81, U'ü'},  // a table this printer lacks prints
                                                              // as PC437
    };
    for (const auto& c : cases) {
        const Receipt receipt = Lay({0x1B, 't', c.table, c.byte, 0x0A});
        ASSERT_EQ(receipt.lines.size(), 1u);
        EXPECT_EQ(receipt.lines[0].chars[0].glyph, c.shown)
            << "table " << int(c.table) << " byte " << int(c.byte);
    }
    EXPECT_EQ(LineText(Lay({0x1B, 't', 19, 'P', ' ', '5', 0xD5, 0x0A}).lines[0]), "P 5€");
}

int DarkIn(const GrayImage& image, int left, int top, int width, int height) {
    int dark = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) dark += image.At(x, y) < 128;
    return dark;
}

// The image of a stream, and the top of its first line in it.
GrayImage Draw(const Bytes& stream) {
    GlyphCache glyphs;
    return DrawReceipt(Lay(stream), glyphs);
}
constexpr int kTop = 24;  // the image's top margin

TEST(VirtualPrinterLayout, UnderlineReverseAndUpsideDown) {
    ASSERT_TRUE(GlyphCache().FontsLoaded()) << "fonts-dejavu-core is needed";
    // A space shows nothing but its decorations. The cell's bottom row is at 24 + 23.
    EXPECT_EQ(DarkIn(Draw({0x1B, '-', 1, ' ', 0x0A}), 0, kTop, 12, 24), 12);
    EXPECT_EQ(DarkIn(Draw({0x1B, '-', 2, ' ', 0x0A}), 0, kTop + 22, 12, 2), 24);
    EXPECT_EQ(DarkIn(Draw({0x1D, 'B', 1, ' ', 0x0A}), 0, kTop, 12, 24), 12 * 24);

    // Upside down, a line is the normal line turned half round in its band.
    const GrayImage normal = Draw({'T', 'e', 0x0A});
    const GrayImage turned = Draw({0x1B, '{', 1, 'T', 'e', 0x0A});
    const int band = ReceiptLayout::kLineSpacing;
    int differ = 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < 576; ++x)
            differ += normal.At(x, kTop + y) != turned.At(575 - x, kTop + band - 1 - y);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(DarkIn(turned, 576 - 24, kTop, 24, band), 0) << "the text is at the right";
}

TEST(VirtualPrinterLayout, BitImagesAndRasterImages) {
    // ESC * 33: 24-dot columns of three bytes; the first column has only its top dot.
    const Receipt columns = Lay({0x1B, '*', 33, 2, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0x0A});
    ASSERT_EQ(columns.lines.size(), 1u);
    const Bitmap& dots = columns.lines[0].images.at(0).bitmap;
    EXPECT_EQ(dots.width, 2);
    EXPECT_EQ(dots.height, 24);
    EXPECT_TRUE(dots.Dark(0, 0));
    EXPECT_FALSE(dots.Dark(0, 1));
    EXPECT_TRUE(dots.Dark(1, 23));
    // ESC * 0: 8-dot columns at half the density across and a third down.
    const Receipt coarse = Lay({0x1B, '*', 0, 1, 0, 0x01, 0x0A});
    const Bitmap& big = coarse.lines[0].images.at(0).bitmap;
    EXPECT_EQ(big.width, 2);
    EXPECT_EQ(big.height, 24);
    EXPECT_TRUE(big.Dark(1, 23));
    EXPECT_FALSE(big.Dark(1, 20));

    // GS v 0 m=3: one byte a row, two rows, each dot doubled both ways.
    const Receipt raster = Lay({0x1D, 'v', '0', 3, 1, 0, 2, 0, 0x80, 0x01});
    ASSERT_EQ(raster.lines.size(), 1u);
    ASSERT_EQ(raster.lines[0].kind, ReceiptLine::Kind::kImage);
    const Bitmap& image = raster.lines[0].images.at(0).bitmap;
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 4);
    EXPECT_TRUE(image.Dark(1, 1));
    EXPECT_FALSE(image.Dark(2, 1));
    EXPECT_TRUE(image.Dark(15, 3));
    EXPECT_EQ(raster.height, 4);

    // GS ( L function 112 stores 10 x 2 dots (two bytes a row), wide scale 2, and
    // function 50 prints them; GS 8 L does the same with a 32-bit count.
    const Bytes store = {0x1D, '(', 'L', 14, 0, 48,   112,  48,   50,  49,
                         49,   10,  0,   2,  0, 0x80, 0x40, 0x00, 0x40};
    const Bytes print = {0x1D, '(', 'L', 2, 0, 48, 50};
    const Bytes print8 = {0x1D, '8', 'L', 2, 0, 0, 0, 48, 50};
    for (const Bytes& printIt : {print, print8}) {
        const Receipt graphics = Lay(Join({store, printIt}));
        ASSERT_EQ(graphics.lines.size(), 1u);
        const Bitmap& picture = graphics.lines[0].images.at(0).bitmap;
        EXPECT_EQ(picture.width, 20);
        EXPECT_EQ(picture.height, 2);
        EXPECT_TRUE(picture.Dark(0, 0) && picture.Dark(1, 0));
        EXPECT_TRUE(picture.Dark(18, 0) && picture.Dark(19, 0)) << "dot 9 of row 0";
        EXPECT_TRUE(picture.Dark(19, 1));
        EXPECT_FALSE(picture.Dark(2, 0));
    }
    std::vector<std::string> notes;
    EXPECT_TRUE(Tickets(print, DefaultPrinterModel(), -1, &notes).empty());
    EXPECT_EQ(notes, std::vector<std::string>{"no graphics stored"});
}

TEST(VirtualPrinterLayout, QrCodeIsPrintedPdf417IsNoted) {
    const Bytes qr = {0x1D, '(', 'k', 3, 0, 49, 67, 4,                            // module size 4
                      0x1D, '(', 'k', 8, 0, 49, 80, 48, 'h', 'e', 'l', 'l', 'o',  // store
                      0x1D, '(', 'k', 3, 0, 49, 81, 48};                          // print
    const Receipt receipt = Lay(qr);
    ASSERT_EQ(receipt.lines.size(), 1u);
    ASSERT_EQ(receipt.lines[0].kind, ReceiptLine::Kind::kImage);
    EXPECT_EQ(receipt.lines[0].images[0].bitmap.width, 21 * 4) << "version 1 has 21 modules";

    std::vector<std::string> notes;
    Tickets({0x1D, '(', 'k', 3, 0, 48, 81, 48, 0x1D, '(', 'k', 3, 0, 49, 81, 48},
            DefaultPrinterModel(), -1, &notes);
    EXPECT_EQ(notes, (std::vector<std::string>{"PDF417 is not drawn by this printer",
                                               "no QR code data stored"}));
}

TEST(VirtualPrinterLayout, BarcodesTheyCannotPrintAreNoted) {
    const struct {
        Bytes command;
        const char* note;
    } cases[] = {
        {{0x1D, 'k', 5, '1', '2', '3', 0}, "ITF takes an even number of digits"},
        {{0x1D, 'k', 73, 3, 'a', 'b', 'c'}, "CODE128 data starts with {A, {B or {C"},
        {{0x1D, 'k', 73, 4, '{', 'B', 'a', '{'},
         "CODE128 takes {A {B {C {S {1 {2 {3 {4 and {{ after {"},
        {{0x1D, 'k', 73, 5, '{', 'C', '1', '2', '3'}, "code set C takes pairs of digits"},
        {{0x1D, 'k', 6, '1', '2', 0}, "CODABAR starts and ends with one of A, B, C, D"},
        {{0x1D, 'k', 0, '1', '2', 0}, "UPC-A takes 11 or 12 digits"},
        {{0x1D, 'k', 68, 2, '1', '2'}, "EAN-8 takes 7 or 8 digits"},
        {{0x1D, 'k', 74, 1, '1'}, "no such barcode system"},
        {Join({{0x1D, 'w', 6, 0x1D, 'k', 4}, Text("TOO WIDE"), {0}}),
         "wider than the print area: not printed"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> notes;
        const auto tickets = Tickets(c.command, DefaultPrinterModel(), -1, &notes);
        EXPECT_TRUE(tickets.empty()) << c.note;
        EXPECT_EQ(notes, std::vector<std::string>{c.note});
    }
}

TEST(VirtualPrinterLayout, ItfInterleavesBarsAndSpaces) {
    // Start 1010; digit 1 (wide narrow narrow narrow wide) in the bars and digit 2
    // (narrow wide narrow narrow wide) in the spaces, wide being three modules; stop
    // wide bar, narrow space, narrow bar.
    const Receipt receipt = Lay({0x1D, 'w', 1, 0x1D, 'k', 5, '1', '2', 0});
    ASSERT_EQ(receipt.lines.size(), 1u);
    std::string modules;
    for (bool bar : receipt.lines[0].barcode.modules) modules += bar ? '1' : '0';
    EXPECT_EQ(modules, std::string("1010") + "111" + "0" + "1" + "000" + "1" + "0" + "1" + "0" +
                           "111" + "000" + "111" + "0" + "1");
}

// The barber pole Corvane prints after "Font 8 x 16": font B, sixteen lines of 70
// characters, each ended by LF CR, then GS V 1.
Bytes CorvaneBarberPole70() {
    printer::testing::InstalledDoubles doubles;
    ::CPrinterLink link;
    EXPECT_TRUE(link.OpenPort("COM3"));
    link.SelectFont8x16();
    EXPECT_EQ(link.PrintBarberPole(), 1);
    return doubles.device.Stream();
}

std::string PoleText(int k, int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) text += static_cast<char>(0x20 + (k + i) % 16);
    return text;
}

TEST(VirtualPrinterLayout, BarberPoleWrapsAtSixtyFourColumnsAndTheCutLeavesTheGap) {
    const PrinterModel model = Model("80mm");
    const Bytes pole = CorvaneBarberPole70();
    ASSERT_EQ(pole.size(), 3 + 16 * 72 + 3u);
    const std::vector<Receipt> tickets = Tickets(pole, model);
    ASSERT_EQ(tickets.size(), 2u) << "what lies under the cutter comes out on the next ticket";
    // Each line of 70 prints 64 characters, wraps, and prints 6 at its LF.
    std::vector<std::string> printed;
    for (const Receipt& ticket : tickets)
        for (const ReceiptLine& line : ticket.lines)
            if (line.top >= 0) printed.push_back(LineText(line));
    ASSERT_EQ(printed.size(), 32u);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(printed[2 * k], PoleText(k, 0, 64)) << k;
        EXPECT_EQ(printed[2 * k + 1], PoleText(k, 64, 6)) << k;
    }
    // 15 mm is 120 dots: the last four lines of 30 dots were below the cutter.
    EXPECT_EQ(model.DotsFromMm(15), 120);
    EXPECT_EQ(tickets[0].lines.size(), 28u);
    EXPECT_EQ(tickets[0].height, 32 * 30 - 120);
    EXPECT_EQ(LineText(tickets[1].lines[0]), PoleText(14, 0, 64));
    EXPECT_EQ(tickets[1].lines[0].chars[1].x, 9) << "font B is 9 dots wide here";
}

TEST(VirtualPrinterLayout, CutterGapByModelAndCutFunction) {
    Bytes eight;
    for (char c = '1'; c <= '8'; ++c) eight.insert(eight.end(), {static_cast<uint8_t>(c), 0x0A});
    const struct {
        const char* model;
        int gapDots;  // -1: the model's own
        Bytes cut;
        size_t onFirst;  // lines on the first ticket
        size_t tickets;
    } cases[] = {
        {"80mm", -1, {0x1D, 'V', 1}, 4, 2},      // 120 dots above the head: four lines stay
        {"80mm", -1, {0x1D, 'V', 65, 0}, 8, 1},  // feeds to the cutter first: nothing stays
        {"80mm", 60, {0x1D, 'V', 0}, 6, 2},      // --cutter-gap-mm 7.5
        {"58mm", -1, {0x1D, 'V', 48}, 4, 2},
        {"default", -1, {0x1D, 'V', 1}, 8, 1},  // the cutter at the head
    };
    for (const auto& c : cases) {
        const auto tickets = Tickets(Join({eight, c.cut}), Model(c.model), c.gapDots);
        ASSERT_EQ(tickets.size(), c.tickets) << c.model << " " << c.gapDots;
        EXPECT_EQ(tickets[0].lines.size(), c.onFirst) << c.model << " " << c.gapDots;
        if (c.tickets == 2) {
            EXPECT_EQ(LineText(tickets[1].lines[0]), std::string(1, char('1' + c.onFirst)));
        }
    }
}

TEST(VirtualPrinterLayout, ModelsSetPaperWidthAndFonts) {
    const struct {
        const char* model;
        int paper, fontBColumns;
    } cases[] = {{"default", 576, 72}, {"80mm", 576, 64}, {"58mm", 384, 42}};
    for (const auto& c : cases) {
        Bytes stream = {0x1B, 'M', 1};
        stream.insert(stream.end(), 100, 'b');
        stream.push_back(0x0A);
        const auto tickets = Tickets(stream, Model(c.model));
        ASSERT_EQ(tickets.size(), 1u);
        EXPECT_EQ(tickets[0].width, c.paper) << c.model;
        EXPECT_EQ(tickets[0].lines[0].chars.size(), size_t(c.fontBColumns)) << c.model;
        GlyphCache glyphs;
        EXPECT_EQ(DrawReceipt(tickets[0], glyphs).width, c.paper);
    }
}

}  // namespace
}  // namespace posbench::vprinter
