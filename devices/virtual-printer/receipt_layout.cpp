#include "devices/virtual-printer/receipt_layout.h"

#include <algorithm>
#include <utility>

namespace posbench::vprinter {
namespace {
// Left edge of a barcode: room for the first digit before the start guard.
constexpr int kBarcodeLeft = 36;
constexpr int kHriDigitHeight = 24;
}  // namespace

bool ReceiptLayout::Apply(const Command& command) {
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
        case CommandKind::kInitialize:
            // Clears the line buffer and every mode.
            m_line.clear();
            m_x = 0;
            ResetModes();
            break;
        case CommandKind::kPrintMode:
            m_style.fontB = n & 0x01;
            m_style.emphasized = n & 0x08;
            m_style.doubleHeight = n & 0x10;
            m_style.doubleWidth = n & 0x20;
            m_style.underline = n & 0x80;
            break;
        case CommandKind::kEmphasis:
            m_style.emphasized = n & 1;
            break;
        case CommandKind::kDoubleStrike:
            m_style.doubleStrike = n & 1;
            break;
        case CommandKind::kFeedLines:
            PrintLine();
            for (int i = 1; i < n && !m_receipt.truncated; ++i) Feed(kLineSpacing);
            break;
        case CommandKind::kHriPosition:
            if (n <= 3)
                m_hriPosition = n;
            else if (n >= '0' && n <= '3')
                m_hriPosition = static_cast<uint8_t>(n - '0');
            break;
        case CommandKind::kBarcodeHeight:
            if (n >= 1) m_barcodeHeight = n;
            break;
        case CommandKind::kBarcodeWidth:
            if (n >= 1 && n <= 6) m_moduleWidth = n;
            break;
        case CommandKind::kBarcode:
            PrintBarcode(command);
            break;
        case CommandKind::kCut:
            if (!m_line.empty()) PrintLine();
            return true;
        case CommandKind::kPrinterSpecific:
        case CommandKind::kUnknown:
            break;
    }
    return false;
}

Receipt ReceiptLayout::TakeReceipt() {
    if (!m_line.empty()) PrintLine();
    Receipt done = std::move(m_receipt);
    m_receipt = Receipt{};
    return done;
}

void ReceiptLayout::ResetModes() {
    m_style = CharStyle{};
    m_hriPosition = 0;
    m_barcodeHeight = 162;
    m_moduleWidth = 3;
}

void ReceiptLayout::PutChar(uint8_t code) {
    const int width = m_style.Width();
    // A full line prints by itself and the character starts the next one.
    if (m_x + width > kPaperWidthDots) PrintLine();
    m_line.push_back(PlacedChar{m_x, code, m_style});
    m_x += width;
}

void ReceiptLayout::PrintLine() {
    ReceiptLine line;
    line.kind = ReceiptLine::Kind::kText;
    int tallest = 0;
    for (const PlacedChar& c : m_line) tallest = std::max(tallest, c.style.Height());
    line.baseline = tallest;
    line.height = std::max(kLineSpacing, tallest + kHriGap);
    line.chars = std::move(m_line);
    m_line.clear();
    m_x = 0;
    AddLine(std::move(line));
}

void ReceiptLayout::Feed(int dots) {
    ReceiptLine line;
    line.height = dots;
    AddLine(std::move(line));
}

void ReceiptLayout::PrintBarcode(const Command& command) {
    if (command.parameter != 2 && command.parameter != 67) return;
    const auto digits = Ean13Digits(command.data);
    if (!digits) return;
    if (!m_line.empty()) PrintLine();
    ReceiptLine line;
    line.kind = ReceiptLine::Kind::kBarcode;
    Ean13Block& code = line.barcode;
    code.digits = *digits;
    code.modules = EncodeEan13(*digits);
    code.moduleWidth = m_moduleWidth;
    code.x = std::min(kBarcodeLeft, kPaperWidthDots - 95 * m_moduleWidth);
    code.barHeight = m_barcodeHeight;
    code.digitsAbove = m_hriPosition == 1 || m_hriPosition == 3;
    code.digitsBelow = m_hriPosition == 2 || m_hriPosition == 3;
    const int hri = kHriDigitHeight + kHriGap;
    line.height =
        code.barHeight + (code.digitsAbove ? hri : 0) + (code.digitsBelow ? hri : 0) + kHriGap;
    AddLine(std::move(line));
}

void ReceiptLayout::AddLine(ReceiptLine line) {
    if (m_receipt.truncated) return;
    if (m_receipt.height + line.height > kMaxReceiptHeightDots) {
        m_receipt.truncated = true;
        return;
    }
    line.top = m_receipt.height;
    m_receipt.height += line.height;
    m_receipt.lines.push_back(std::move(line));
}

}  // namespace posbench::vprinter
