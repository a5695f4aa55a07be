#pragma once
// A receipt as the virtual printer laid it out: printed lines of placed characters,
// barcodes and images, top to bottom, in dots.
#include <cstdint>
#include <string>
#include <vector>

namespace posbench::vprinter {

// The tallest receipt kept; lines below it are dropped, so hostile input cannot grow
// the image without bound (about 2.5 m of paper).
inline constexpr int kMaxReceiptHeightDots = 20000;

struct CharStyle {
    bool fontB = false;
    bool emphasized = false;
    uint8_t widthScale = 1;   // 1 to 8
    uint8_t heightScale = 1;  // 1 to 8
    bool doubleStrike = false;
    uint8_t underline = 0;  // dots: 0, 1 or 2
    bool reverse = false;   // white on black

    bool operator==(const CharStyle&) const = default;
};

struct PlacedChar {
    int x = 0;           // left edge of the character cell
    uint8_t code = 0;    // the byte received
    char32_t glyph = 0;  // what it shows in the selected code page
    CharStyle style;
    int cellWidth = 12;  // single size, in dots
    int cellHeight = 24;
    int advance = 12;  // dots to the next character, spacing and scale included
};

// A picture of dots: bit images, raster images and two-dimensional symbols.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> dots;  // row by row, 1 is a dark dot
    bool Dark(int x, int y) const { return dots[static_cast<size_t>(y) * width + x] != 0; }
};

struct PlacedImage {
    int x = 0;
    Bitmap bitmap;
};

struct BarcodeBlock {
    std::string hri;  // the human-readable text
    std::vector<bool> modules;
    bool eanDigits = false;  // EAN-13 digit layout
    int x = 0;               // left edge of the bars
    int moduleWidth = 3;     // dots a module
    int barHeight = 162;     // dots
    bool hriAbove = false;
    bool hriBelow = false;
    bool hriFontB = false;
    int hriWidth = 12, hriHeight = 24;  // the HRI font's cell
};

struct ReceiptLine {
    enum class Kind { kText, kBarcode, kImage };
    Kind kind = Kind::kText;
    int top = 0;
    int height = 0;    // dots from top to the next line
    int baseline = 0;  // dots below top where character cells end (text)
    bool upsideDown = false;
    std::vector<PlacedChar> chars;
    std::vector<PlacedImage> images;  // bit images in a text line; the image of kImage
    BarcodeBlock barcode;
};

struct Receipt {
    std::vector<ReceiptLine> lines;
    int height = 0;  // dots of paper used
    int width = 576;
    int dpi = 203;
    bool truncated = false;
};

}  // namespace posbench::vprinter
