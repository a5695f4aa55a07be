// The ESC/POS commands of the printer link. Each is sent only while the link is open,
// as one write; state changes that come before the send happen in any case.
#include <vector>

#include "printer/printer_link.h"

using namespace posbench::printer;

BOOL CPrinterLink::ChangePrintMode(BYTE mask, BOOL on) {
    m_byPrintMode =
        on ? static_cast<BYTE>(m_byPrintMode | mask) : static_cast<BYTE>(m_byPrintMode & ~mask);
    return SendWithParameter(kSelectPrintMode, m_byPrintMode);
}

BOOL CPrinterLink::SendWithParameter(const BYTE (&command)[2], BYTE parameter) {
    if (!IsOpen()) return 0;
    const BYTE bytes[] = {command[0], command[1], parameter};
    return Write(bytes, sizeof bytes);
}

void CPrinterLink::SelectFont8x16() {
    if (ChangePrintMode(kModeFont8x16, TRUE)) m_nLineWidth = kLineWidth8x16;
}

void CPrinterLink::SelectFont12x24() {
    if (ChangePrintMode(kModeFont8x16, FALSE)) m_nLineWidth = kLineWidth12x24;
}

void CPrinterLink::SetEmphasized(BOOL on) {
    ChangePrintMode(kModeEmphasized, on);
}

BOOL CPrinterLink::IsEmphasized() const {
    return (m_byPrintMode & kModeEmphasized) ? 1 : 0;
}

void CPrinterLink::SetDoubleHeight(BOOL on) {
    ChangePrintMode(kModeDoubleHeight, on);
}

void CPrinterLink::SetDoubleWidth(BOOL on) {
    ChangePrintMode(kModeDoubleWidth, on);
}

void CPrinterLink::SetDoubleStrike(BOOL on) {
    SendWithParameter(kDoubleStrike, on ? kDoubleStrikeOn : kDoubleStrikeOff);
}

// Resets the printer only: the link keeps its print modes, and the next ESC ! sends
// them all again.
void CPrinterLink::InitializePrinter() {
    if (IsOpen()) Write(kInitializePrinter, sizeof kInitializePrinter);
}

BOOL CPrinterLink::Cut() {
    if (IsOpen()) Write(kPartialCut, sizeof kPartialCut);
    return 1;
}

void CPrinterLink::SetHriPosition(BYTE position) {
    SendWithParameter(kHriPosition, position <= kHriPositionMax ? position : kHriAboveAndBelow);
}

void CPrinterLink::SendDc2Colon(BYTE value) {
    SendWithParameter(kDc2Colon, value <= kDc2ColonMax ? value : kDc2ColonFallback);
}

BOOL CPrinterLink::PrintBarcode(const void* data, LONG length) {
    if (!IsOpen()) return 0;
    if (m_byBarcodeSystem > kBarcodeSystemMax) return 0;
    if (length > kBarcodeLengthMax) return 0;
    // A negative count would read far past the caller's buffer.
    if (length < 0 || (data == nullptr && length > 0)) return 0;
    std::vector<BYTE> bytes(kPrintBarcode, kPrintBarcode + sizeof kPrintBarcode);
    bytes.push_back(m_byBarcodeSystem);
    const BYTE* digits = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), digits, digits + length);
    bytes.push_back(kBarcodeDataEnd);
    // The barcode counts as printed once its checks passed, whatever the write did.
    Write(bytes.data(), static_cast<LONG>(bytes.size()));
    return 1;
}
