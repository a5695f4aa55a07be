// The three test print jobs: barber pole, sample receipt, test barcode.
#include <string>
#include <vector>

#include "printer/printer_link.h"
#include "printer/receipt_clock.h"
#include "printer/receipt_texts.h"
#include "printer/time_line.h"

using namespace posbench::printer;

namespace {
constexpr int kBarberPoleLines = 16;
constexpr int kBarberPoleCodes = 16;
constexpr BYTE kBarberPoleFirstCode = 0x20;
}  // namespace

BOOL CPrinterLink::PrintBarberPole() {
    if (!IsOpen()) return 0;
    LONG columns = (m_byPrintMode & kModeDoubleWidth) ? m_nLineWidth / 2 : m_nLineWidth;
    if (columns < 0) columns = 0;
    std::vector<BYTE> line(static_cast<size_t>(columns) + 2);
    for (int k = 0; k < kBarberPoleLines; ++k) {
        for (LONG i = 0; i < columns; ++i)
            line[static_cast<size_t>(i)] =
                static_cast<BYTE>(kBarberPoleFirstCode + (k + i) % kBarberPoleCodes);
        line[static_cast<size_t>(columns)] = kLineFeedCarriageReturn[0];
        line[static_cast<size_t>(columns) + 1] = kLineFeedCarriageReturn[1];
        if (!Write(line.data(), static_cast<LONG>(line.size()))) return 0;
    }
    Cut();
    return 1;
}

BOOL CPrinterLink::PrintTestBarcode() {
    if (!IsOpen()) return 0;
    SetBarcodeSystem(kBarcodeSystemEan13);
    SetHriPosition(kHriAboveAndBelow);
    SendDc2Colon(1);
    return PrintBarcode(kTestBarcodeDigits, TextLength(kTestBarcodeDigits)) ? 1 : 0;
}

BOOL CPrinterLink::PrintSample() {
    if (!IsOpen()) return 0;
    SetDoubleHeight(TRUE);
    SetDoubleWidth(TRUE);
    SelectFont8x16();
    if (!Write(kReceiptBanner, TextLength(kReceiptBanner))) return 0;
    SetDoubleHeight(FALSE);
    SetDoubleWidth(FALSE);
    const std::string timeLine = FormatReceiptTime(ReceiptLocalTime()) + kReceiptOrderSuffix;
    if (!Write(timeLine.data(), static_cast<LONG>(timeLine.size()))) return 0;
    if (!Write(kReceiptItems, TextLength(kReceiptItems))) return 0;
    SetEmphasized(TRUE);
    if (!Write(kReceiptFooter, TextLength(kReceiptFooter))) return 0;
    PrintTestBarcode();
    if (!Write(kReceiptTrailingFeeds, TextLength(kReceiptTrailingFeeds))) return 0;
    SetEmphasized(FALSE);
    Cut();
    return 1;
}
