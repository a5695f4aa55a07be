#pragma once
// Draws a laid-out receipt into a grey image and saves it as PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "devices/virtual-printer/glyph_cache.h"
#include "devices/virtual-printer/receipt.h"

namespace posbench::vprinter {

struct GrayImage {
    int width = 0;
    int height = 0;
    int dpi = 203;
    std::vector<uint8_t> pixels;  // row by row, 255 is white paper, 0 is black
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The receipt on paper as wide as its printer's, with a small margin at top and
// bottom; nothing is drawn past the ticket's own edges.
GrayImage DrawReceipt(const Receipt& receipt, GlyphCache& glyphs);

// Writes the image as an 8-bit grey PNG at its resolution; false with a reason on failure.
bool SavePng(const GrayImage& image, const std::string& path, std::string* error);

}  // namespace posbench::vprinter
