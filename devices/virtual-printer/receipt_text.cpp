/*
 * Turns a laid-out receipt into readable text, working down its lines in order and choosing a form
 * by what a line holds: bars, an image alone, or characters. LineText handles the characters and
 * encodes them through AppendUtf8, while ReceiptText adds the line ends, image marks and barcode
 * text. Nothing is kept between calls.
 */
#include "devices/virtual-printer/receipt_text.h"

namespace posbench::vprinter {
namespace {
// Three bytes are the longest form needed, because LineText passes on nothing from 0x10000 up;
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

std::string LineText(const ReceiptLine& line) {
    std::string text;
    for (const PlacedChar& c : line.chars) {
        if (c.glyph >= 0x20 && c.glyph != 0x7F && c.glyph < 0x10000)
            AppendUtf8(text, c.glyph);
        else
            text += '?';
    }
    return text;
}

std::string ReceiptText(const Receipt& receipt) {
    std::string out;
    for (const ReceiptLine& line : receipt.lines) {
        // The part of a line that the cut went through; its text is on the ticket before.
        if (line.top < 0) continue;
        // A line with both characters and images gives its characters alone. One with neither
        // falls through to LineText and gives an empty line.
        if (line.kind != ReceiptLine::Kind::kBarcode && line.chars.empty() &&
            !line.images.empty()) {
            const Bitmap& image = line.images.front().bitmap;
            out += "[image " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                   " dots]\n";
            continue;
        }
        if (line.kind != ReceiptLine::Kind::kBarcode) {
            out += LineText(line) + "\n";
            continue;
        }
        const BarcodeBlock& code = line.barcode;
        if (code.hriAbove) out += code.hri + "\n";
        for (bool dark : code.modules) out += dark ? '|' : ' ';
        out += "\n";
        if (code.hriBelow) out += code.hri + "\n";
    }
    if (receipt.truncated) out += "[receipt too long: the rest was not printed]\n";
    return out;
}

}  // namespace posbench::vprinter
