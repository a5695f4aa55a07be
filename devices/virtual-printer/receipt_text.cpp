#include "devices/virtual-printer/receipt_text.h"

namespace posbench::vprinter {

std::string LineText(const ReceiptLine& line) {
    std::string text;
    for (const PlacedChar& c : line.chars)
        text += (c.code >= 0x20 && c.code < 0x7F) ? static_cast<char>(c.code) : '?';
    return text;
}

std::string ReceiptText(const Receipt& receipt) {
    std::string out;
    for (const ReceiptLine& line : receipt.lines) {
        if (line.kind == ReceiptLine::Kind::kText) {
            out += LineText(line) + "\n";
            continue;
        }
        const Ean13Block& code = line.barcode;
        if (code.digitsAbove) out += code.digits + "\n";
        for (bool dark : code.modules) out += dark ? '|' : ' ';
        out += "\n";
        if (code.digitsBelow) out += code.digits + "\n";
    }
    if (receipt.truncated) out += "[receipt too long: the rest was not printed]\n";
    return out;
}

}  // namespace posbench::vprinter
