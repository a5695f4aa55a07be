/*
 * Keeps the state of a printer and turns each command into a mode change, buffered content or a
 * finished line. Characters and bit images gather in m_line and m_lineImages at m_x until
 * PrintLine aligns them as one; barcodes and block images first flush that buffer. Finished lines
 * go through AddLine, which places them on m_receipt and enforces the height limit. Cut splits
 * m_receipt in two, and TakeReceipt hands over the first part and carries on with the second.
 * After Apply returns true, call TakeReceipt before the next command, or new lines land on the
 * ticket already cut.
 */
#include "devices/virtual-printer/receipt_layout.h"

#include <algorithm>
#include <utility>

#include "devices/virtual-printer/barcode.h"
#include "devices/virtual-printer/bit_image.h"
#include "devices/virtual-printer/code_page.h"
#include "devices/virtual-printer/paper_cut.h"

namespace posbench::vprinter {
namespace {
// Left edge of an EAN-13 at the left: room for the first digit before the start guard.
constexpr int kEanLeft = 36;
// Default tab stops: every eight characters.
constexpr int kDefaultTabEvery = 8;

// ESC/POS takes n and the digit '0' + n alike for these switches.
int Switch(uint8_t n) {
    // Both 2 and '2' (0x32) give 2. Other values pass through unchanged, so 'A' stays 65 and fails
    // the callers' range checks.
    return n >= '0' && n <= '9' ? n - '0' : n;
}

// The columns of a picture that fit a width; the rest is not printed.
Bitmap ClipWidth(Bitmap bitmap, int width) {
    if (bitmap.width <= width) return bitmap;
    Bitmap clipped;
    // A negative width, when no room is left, becomes 0 and gives a picture without dots.
    clipped.width = std::max(0, width);
    clipped.height = bitmap.height;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < clipped.width; ++x) clipped.dots.push_back(bitmap.Dark(x, y));
    return clipped;
}

// A plain feed is a text line with no characters or images, so it counts as blank paper.
bool HasInk(const ReceiptLine& line) {
    return line.kind != ReceiptLine::Kind::kText || !line.chars.empty() || !line.images.empty();
}
}  // namespace

// A negative gap selects the model's own; 0 is a real value and puts the cutter at the head.
ReceiptLayout::ReceiptLayout(const PrinterModel& model, int cutterGapDots)
    : m_model(model),
      m_cutterGap(cutterGapDots >= 0 ? cutterGapDots : model.DotsFromMm(model.cutterGapMm)) {
    // Also gives m_areaWidth its first real value: at 0 no character would fit on a line.
    ResetModes();
    m_receipt.width = m_model.paperDots;
    m_receipt.dpi = m_model.dpi;
}

bool ReceiptLayout::Apply(const Command& command, std::string* note) {
    const uint8_t n = command.parameter;
    switch (command.kind) {
        case CommandKind::kText:
            for (char c : command.data) PutChar(static_cast<uint8_t>(c));
            break;
        case CommandKind::kLineFeed:
            PrintLine();
            break;
        case CommandKind::kCarriageReturn:
            break;
        case CommandKind::kTab:
            Tab();
            break;
        case CommandKind::kInitialize:
            // Clears the line buffer and every mode.
            m_line.clear();
            m_lineImages.clear();
            m_x = 0;
            ResetModes();
            break;
        case CommandKind::kPrintMode:
            // One byte sets all five modes together, so a clear bit switches its mode off: 0x30
            // means double width and height in font A, without emphasis or underline. Double
            // strike and reverse are left as they are.
            m_style.fontB = n & 0x01;
            m_style.emphasized = n & 0x08;
            m_style.heightScale = (n & 0x10) ? 2 : 1;
            m_style.widthScale = (n & 0x20) ? 2 : 1;
            m_style.underline = (n & 0x80) ? 1 : 0;
            break;
        case CommandKind::kEmphasis:
            m_style.emphasized = n & 1;
            break;
        case CommandKind::kDoubleStrike:
            m_style.doubleStrike = n & 1;
            break;
        case CommandKind::kUnderline:
            // A value out of range leaves the current setting alone, as it does for alignment and
            // HRI position.
            if (Switch(n) <= 2) m_style.underline = static_cast<uint8_t>(Switch(n));
            break;
        case CommandKind::kFont:
            m_style.fontB = Switch(n) == 1;
            break;
        case CommandKind::kAlign:
            if (Switch(n) <= 2) m_align = static_cast<uint8_t>(Switch(n));
            break;
        case CommandKind::kUpsideDown:
            m_upsideDown = n & 1;
            break;
        case CommandKind::kCharSpacing:
            m_charSpacing = n;
            break;
        case CommandKind::kLineSpacingDefault:
            m_lineSpacing = kLineSpacing;
            break;
        case CommandKind::kLineSpacing:
            m_lineSpacing = n;
            break;
        case CommandKind::kFeedLines:
            PrintLine();
            // PrintLine has already fed one line, so n = 3 adds two more, while 0 and 1 add none.
            // The loop stops early once the receipt is full.
            for (int i = 1; i < n && !m_receipt.truncated; ++i) Feed(m_lineSpacing);
            break;
        case CommandKind::kFeedDots:
            PrintLine(n);
            break;
        case CommandKind::kAbsolutePosition:
            // Positions count from the line's left edge before alignment; one outside the print
            // area is ignored.
            if (command.Word(2) < LineRight() - LineLeft()) m_x = command.Word(2);
            break;
        case CommandKind::kRelativePosition: {
            // The word is signed: 0xFFF6 reads as -10 and moves left.
            const int to = m_x + static_cast<int16_t>(command.Word(2));
            if (to >= 0 && to < LineRight() - LineLeft()) m_x = to;
            break;
        }
        case CommandKind::kTabStops:
            // Tab takes the first stop beyond m_x, so the list must ascend. A byte not above the
            // last stop is skipped: 8, 16, 12, 24 leaves 8, 16, 24. No data clears all stops.
            m_tabStops.clear();
            for (char c : command.data)
                if (m_tabStops.empty() || static_cast<uint8_t>(c) > m_tabStops.back())
                    m_tabStops.push_back(static_cast<uint8_t>(c));
            break;
        case CommandKind::kCodePage:
            m_codePage = n;
            if (!HasCodePage(n) && note) *note = "code page not on this printer: PC437 used";
            break;
        case CommandKind::kBitImage:
            PutImage(BitImageOf(command));
            break;
        case CommandKind::kCharSize:
            // Bits 4 to 6 hold the width less one and bits 0 to 2 the height less one, so 0x21 is
            // three wide and two high.
            m_style.widthScale = static_cast<uint8_t>(((n >> 4) & 7) + 1);
            m_style.heightScale = static_cast<uint8_t>((n & 7) + 1);
            break;
        case CommandKind::kReverse:
            m_style.reverse = n & 1;
            break;
        case CommandKind::kLeftMargin:
            // Takes effect from the next line; the area keeps at least one character.
            m_leftMargin = std::min(command.Word(2), m_model.paperDots - m_model.fontAWidth);
            break;
        case CommandKind::kPrintAreaWidth:
            // At least one unscaled font A character wide; LineRight later cuts an area that runs
            // past the paper.
            m_areaWidth = std::max(command.Word(2), m_model.fontAWidth);
            break;
        case CommandKind::kRasterImage:
            PrintBlock(RasterImageOf(command));
            break;
        case CommandKind::kSymbol:
            // A command that yields no picture prints nothing and leaves the pending line in the
            // buffer.
            if (auto symbol = m_symbols.Apply(command, note)) PrintBlock(std::move(*symbol));
            break;
        case CommandKind::kGraphics:
            if (auto picture = m_graphics.Apply(command, note)) PrintBlock(std::move(*picture));
            break;
        case CommandKind::kHriPosition:
            if (Switch(n) <= 3) m_hriPosition = static_cast<uint8_t>(Switch(n));
            break;
        case CommandKind::kHriFont:
            m_hriFontB = Switch(n) == 1;
            break;
        case CommandKind::kBarcodeHeight:
            if (n >= 1) m_barcodeHeight = n;
            break;
        case CommandKind::kBarcodeWidth:
            if (n >= 1 && n <= 6) m_moduleWidth = n;
            break;
        case CommandKind::kBarcode:
            PrintBarcode(command, note);
            break;
        // Only the four-byte form carries n. Any other cuts at once, leaving the last m_cutterGap
        // dots of paper for the next ticket.
        case CommandKind::kCut:
            // Functions B, C and D feed the paper up to the cutter (and n dots more) first.
            Cut(command.bytes.size() == 4 ? m_cutterGap + command.bytes[3] : 0);
            return true;
        case CommandKind::kPulse:
        case CommandKind::kStatusRequest:
        case CommandKind::kPrinterSpecific:
        case CommandKind::kSkipped:
        case CommandKind::kUnknown:
            break;
    }
    return false;
}

Receipt ReceiptLayout::TakeReceipt() {
    // After a cut, the paper beyond it becomes the current receipt. Text still in the line buffer
    // is not flushed here, as it belongs to the next ticket.
    if (m_cutPending) {
        Receipt done = std::move(m_receipt);
        m_receipt = std::move(m_nextTicket);
        m_nextTicket = Receipt{};
        m_cutPending = false;
        return done;
    }
    if (!m_line.empty() || !m_lineImages.empty()) PrintLine();
    Receipt done = std::move(m_receipt);
    m_receipt = Receipt{};
    // A fresh Receipt has default sizes, so the model's width and resolution must be set again.
    m_receipt.width = m_model.paperDots;
    m_receipt.dpi = m_model.dpi;
    return done;
}

bool ReceiptLayout::Empty() const {
    // A waiting ticket or unprinted buffer counts as content, so a caller that asks before the
    // last TakeReceipt does not lose it.
    if (m_cutPending || !m_line.empty() || !m_lineImages.empty()) return false;
    return std::none_of(m_receipt.lines.begin(), m_receipt.lines.end(), HasInk);
}

// Restores every mode to its power-on value but leaves the line buffer and the receipt alone;
// kInitialize clears the buffer itself.
void ReceiptLayout::ResetModes() {
    m_style = CharStyle{};
    m_codePage = 0;
    m_align = 0;
    m_upsideDown = false;
    m_charSpacing = 0;
    m_lineSpacing = kLineSpacing;
    m_leftMargin = 0;
    m_areaWidth = m_model.paperDots;
    m_tabStops.clear();
    // Stops at 8, 16 and so on up to 248, the last multiple of 8 that fits a byte.
    for (int stop = kDefaultTabEvery; stop < 256; stop += kDefaultTabEvery)
        m_tabStops.push_back(stop);
    m_hriPosition = 0;
    m_hriFontB = false;
    m_barcodeHeight = 162;
    m_moduleWidth = 3;
    m_symbols.Reset();
    m_graphics.Reset();
}

int ReceiptLayout::LineLeft() const {
    return m_leftMargin;
}

int ReceiptLayout::LineRight() const {
    // A margin of 100 with an area of 576 on 576-dot paper ends at 576, leaving 476 dots to print
    // on.
    return std::min(m_model.paperDots, m_leftMargin + m_areaWidth);
}

int ReceiptLayout::AlignedLeft(int width) const {
    // Content wider than the area gets no room and starts at the left edge. 100 dots centred in
    // 576 start at 476 / 2 = 238.
    const int room = std::max(0, LineRight() - LineLeft() - width);
    return LineLeft() + (m_align == 1 ? room / 2 : m_align == 2 ? room : 0);
}

void ReceiptLayout::PutChar(uint8_t code) {
    PlacedChar c;
    c.code = code;
    c.glyph = CodePageChar(m_codePage, code);
    c.style = m_style;
    c.cellWidth = m_style.fontB ? m_model.fontBWidth : m_model.fontAWidth;
    c.cellHeight = m_style.fontB ? m_model.fontBHeight : m_model.fontAHeight;
    // Spacing is scaled with the character: a 12-dot cell with spacing 2 at double width advances
    // 28 dots. The fit is tested on the 24 dots of the cell alone, so trailing spacing does not
    // force a wrap.
    c.advance = (c.cellWidth + m_charSpacing) * m_style.widthScale;
    const int width = c.cellWidth * m_style.widthScale;
    // A full line prints by itself and the character starts the next one.
    if (m_x + width > LineRight() - LineLeft()) PrintLine();
    if (width > LineRight() - LineLeft()) return;  // wider than the whole line
    c.x = m_x;
    m_line.push_back(c);
    m_x += c.advance;
}

void ReceiptLayout::PutImage(Bitmap bitmap) {
    // Images do not wrap: columns beyond the room left on the line are lost.
    bitmap = ClipWidth(std::move(bitmap), LineRight() - LineLeft() - m_x);
    if (bitmap.width == 0) return;
    // Read before the bitmap is moved away.
    const int width = bitmap.width;
    m_lineImages.push_back(PlacedImage{m_x, std::move(bitmap)});
    m_x += width;
}

void ReceiptLayout::Tab() {
    const int cell = m_style.fontB ? m_model.fontBWidth : m_model.fontAWidth;
    const int step = (cell + m_charSpacing) * m_style.widthScale;
    for (int stop : m_tabStops) {
        // Stops are measured in current character widths: with 12-dot cells, stop 8 is at 96, and
        // from 96 the next is 16, at 192. If the next stop lies outside the area, the position
        // stays.
        if (stop * step <= m_x) continue;
        if (stop * step < LineRight() - LineLeft()) m_x = stop * step;
        return;
    }
}

// A negative feedDots means the normal line spacing; 0 or more feeds exactly that far, even if the
// characters are taller.
void ReceiptLayout::PrintLine(int feedDots) {
    ReceiptLine line;
    line.kind = ReceiptLine::Kind::kText;
    line.upsideDown = m_upsideDown;
    int tallest = 0, used = 0;
    for (const PlacedChar& c : m_line) {
        tallest = std::max(tallest, c.cellHeight * c.style.heightScale);
        // The largest right edge is kept, as position commands can move back and leave the last
        // character short of an earlier one. Trailing spacing is left out so it does not shift
        // alignment.
        used = std::max(used, c.x + c.cellWidth * c.style.widthScale);
    }
    int tallestImage = 0;
    for (const PlacedImage& image : m_lineImages) {
        tallestImage = std::max(tallestImage, image.bitmap.height);
        used = std::max(used, image.x + image.bitmap.width);
    }
    const int offset = AlignedLeft(used);
    for (PlacedChar& c : m_line) c.x += offset;
    for (PlacedImage& image : m_lineImages) image.x += offset;
    line.baseline = std::max(tallest, tallestImage);
    if (feedDots >= 0)
        line.height = feedDots;
    else if (!m_line.empty())
        line.height = std::max(m_lineSpacing, line.baseline + kHriGap);
    else
        line.height = std::max(m_lineSpacing, line.baseline);
    line.chars = std::move(m_line);
    line.images = std::move(m_lineImages);
    // A moved-from vector has no guaranteed content, so both are cleared before the next line
    // starts.
    m_line.clear();
    m_lineImages.clear();
    m_x = 0;
    AddLine(std::move(line));
}

void ReceiptLayout::Feed(int dots) {
    ReceiptLine line;
    line.height = dots;
    AddLine(std::move(line));
}

void ReceiptLayout::PrintBarcode(const Command& command, std::string* note) {
    // All checks come before the pending line is printed, so a refused barcode changes nothing on
    // the paper or in the buffer.
    const auto symbology = SymbologyOf(command.parameter);
    std::string why;
    const auto symbol = symbology ? EncodeBarcode(*symbology, command.data, &why) : std::nullopt;
    if (!symbol) {
        if (note) *note = symbology ? why : "no such barcode system";
        return;
    }
    const int width = static_cast<int>(symbol->modules.size()) * m_moduleWidth;
    if (width > LineRight() - LineLeft()) {
        if (note) *note = "wider than the print area: not printed";
        return;
    }
    if (!m_line.empty() || !m_lineImages.empty()) PrintLine();
    ReceiptLine line;
    line.kind = ReceiptLine::Kind::kBarcode;
    BarcodeBlock& code = line.barcode;
    code.hri = symbol->hri;
    code.modules = symbol->modules;
    code.eanDigits = symbol->eanDigits;
    code.moduleWidth = m_moduleWidth;
    code.x = AlignedLeft(width);
    // A left-aligned EAN-13 moves right to fit its leading digit, but by no more than the free
    // room: with 20 dots spare it moves 20, not 36.
    if (code.eanDigits && m_align == 0)
        code.x = LineLeft() + std::min(kEanLeft, LineRight() - LineLeft() - width);
    code.barHeight = m_barcodeHeight;
    code.hriAbove = m_hriPosition == 1 || m_hriPosition == 3;
    code.hriBelow = m_hriPosition == 2 || m_hriPosition == 3;
    code.hriFontB = m_hriFontB;
    code.hriWidth = m_hriFontB ? m_model.fontBWidth : m_model.fontAWidth;
    code.hriHeight = m_hriFontB ? m_model.fontBHeight : m_model.fontAHeight;
    const int hri = code.hriHeight + kHriGap;
    // Bars of 162 dots with 24-dot text below take 162 + 28 + 4 = 194.
    line.height = code.barHeight + (code.hriAbove ? hri : 0) + (code.hriBelow ? hri : 0) + kHriGap;
    AddLine(std::move(line));
}

void ReceiptLayout::PrintBlock(Bitmap bitmap) {
    if (!m_line.empty() || !m_lineImages.empty()) PrintLine();
    bitmap = ClipWidth(std::move(bitmap), LineRight() - LineLeft());
    ReceiptLine line;
    line.kind = ReceiptLine::Kind::kImage;
    line.upsideDown = m_upsideDown;
    // No spacing is added, so an image sent as several blocks prints as one.
    line.height = bitmap.height;
    // Braces evaluate left to right, so the width is read before the bitmap is moved.
    line.images.push_back(PlacedImage{AlignedLeft(bitmap.width), std::move(bitmap)});
    AddLine(std::move(line));
}

void ReceiptLayout::Cut(int feedDots) {
    if (!m_line.empty() || !m_lineImages.empty()) PrintLine();
    if (feedDots > 0) Feed(feedDots);
    if (m_cutPending) {
        // Two cuts with no TakeReceipt between: the first ticket is kept whole.
        return;
    }
    // The cutter sits above the head. With 500 dots printed and a gap of 100, a plain cut falls at
    // 400; feeding the gap first puts it at 500, below everything printed.
    const int cutAt = m_receipt.height - m_cutterGap;
    auto [ticket, rest] = CutPaper(std::move(m_receipt), cutAt);
    m_receipt = std::move(ticket);
    m_nextTicket = std::move(rest);
    m_cutPending = true;
}

void ReceiptLayout::AddLine(ReceiptLine line) {
    // Once one line has been refused, all later ones are too, even those short enough to fit, so
    // the receipt has no holes.
    if (m_receipt.truncated) return;
    if (m_receipt.height + line.height > kMaxReceiptHeightDots) {
        m_receipt.truncated = true;
        return;
    }
    // The line starts where the paper ends, and the next one starts its height further down.
    // Reaching exactly kMaxReceiptHeightDots is still allowed.
    line.top = m_receipt.height;
    m_receipt.height += line.height;
    m_receipt.lines.push_back(std::move(line));
}

}  // namespace posbench::vprinter
