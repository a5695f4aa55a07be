#pragma once
// A receipt as the virtual printer laid it out: printed lines of placed characters and
// barcodes, top to bottom, in dots (576 across, 203 dpi).
#include <cstdint>
#include <string>
#include <vector>

#include "devices/virtual-printer/ean13.h"

namespace posbench::vprinter {

inline constexpr int kPaperWidthDots = 576;
// The tallest receipt kept; lines below it are dropped, so hostile input cannot grow
// the image without bound (about 2.5 m of paper).
inline constexpr int kMaxReceiptHeightDots = 20000;

struct CharStyle {
    bool fontB = false;  // 8 x 16 instead of 12 x 24
    bool emphasized = false;
    bool doubleHeight = false;
    bool doubleWidth = false;
    bool doubleStrike = false;
    bool underline = false;

    int Width() const { return (fontB ? 8 : 12) * (doubleWidth ? 2 : 1); }
    int Height() const { return (fontB ? 16 : 24) * (doubleHeight ? 2 : 1); }
    bool operator==(const CharStyle&) const = default;
};

struct PlacedChar {
    int x = 0;  // left edge of the character cell
    uint8_t code = 0;
    CharStyle style;
};

struct Ean13Block {
    std::string digits;  // the thirteen digits printed
    Ean13Modules modules{};
    int x = 0;            // left edge of the start guard
    int moduleWidth = 3;  // dots a module
    int barHeight = 162;  // dots
    bool digitsAbove = false;
    bool digitsBelow = false;
};

struct ReceiptLine {
    enum class Kind { kText, kBarcode };
    Kind kind = Kind::kText;
    int top = 0;
    int height = 0;    // dots from top to the next line
    int baseline = 0;  // dots below top where character cells end (text)
    std::vector<PlacedChar> chars;
    Ean13Block barcode;
};

struct Receipt {
    std::vector<ReceiptLine> lines;
    int height = 0;  // dots of paper used
    bool truncated = false;
};

}  // namespace posbench::vprinter
