#include "devices/virtual-printer/receipt_image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace posbench::vprinter {
namespace {
constexpr int kMargin = 24;
constexpr uint8_t kInk = 0;
constexpr uint8_t kPaper = 255;

class Canvas {
  public:
    explicit Canvas(GrayImage& image) : m_image(image) {}
    void Fill(int x, int y, int width, int height) {
        const int left = std::max(x, 0), right = std::min(x + width, m_image.width);
        const int top = std::max(y, 0), bottom = std::min(y + height, m_image.height);
        for (int row = top; row < bottom; ++row)
            for (int column = left; column < right; ++column)
                m_image.pixels[static_cast<size_t>(row) * static_cast<size_t>(m_image.width) +
                               static_cast<size_t>(column)] = kInk;
    }

  private:
    GrayImage& m_image;
};

// One character cell scaled for double width and height; double strike prints the
// dots a second time one dot to the right, as a head that strikes twice does.
void DrawChar(Canvas& canvas, const PlacedChar& c, int bottom, GlyphCache& glyphs) {
    const GlyphCell& cell = glyphs.Cell(c.code, c.style.fontB, c.style.emphasized);
    const int sx = c.style.doubleWidth ? 2 : 1;
    const int sy = c.style.doubleHeight ? 2 : 1;
    const int top = bottom - cell.height * sy;
    for (const auto& [x, y] : cell.darkDots) {
        canvas.Fill(c.x + x * sx, top + y * sy, sx, sy);
        if (c.style.doubleStrike) canvas.Fill(c.x + x * sx + 1, top + y * sy, sx, sy);
    }
    if (c.style.underline) canvas.Fill(c.x, bottom - sy, cell.width * sx, sy);
}

void DrawDigits(Canvas& canvas, const Ean13Block& code, int top, GlyphCache& glyphs) {
    const int w = code.moduleWidth;
    const int bottom = top + 24;
    auto digit = [&](char d, int x) {
        DrawChar(canvas, PlacedChar{x, static_cast<uint8_t>(d), CharStyle{}}, bottom, glyphs);
    };
    // The first digit stands before the start guard, the others under their halves.
    digit(code.digits[0], code.x - 14);
    for (int half = 0; half < 2; ++half) {
        const int start = code.x + (half == 0 ? 3 : 50) * w;
        const int offset = (42 * w - 6 * 12) / 2;
        for (int i = 0; i < 6; ++i)
            digit(code.digits[static_cast<size_t>(1 + half * 6 + i)], start + offset + i * 12);
    }
}

void DrawBarcode(Canvas& canvas, const ReceiptLine& line, GlyphCache& glyphs) {
    const Ean13Block& code = line.barcode;
    int y = line.top + kMargin;
    if (code.digitsAbove) {
        DrawDigits(canvas, code, y, glyphs);
        y += 24 + 4;
    }
    for (size_t i = 0; i < code.modules.size(); ++i)
        if (code.modules[i])
            canvas.Fill(code.x + static_cast<int>(i) * code.moduleWidth, y, code.moduleWidth,
                        code.barHeight);
    y += code.barHeight + 4;
    if (code.digitsBelow) DrawDigits(canvas, code, y, glyphs);
}
}  // namespace

GrayImage DrawReceipt(const Receipt& receipt, GlyphCache& glyphs) {
    GrayImage image;
    image.width = kPaperWidthDots;
    image.height = receipt.height + 2 * kMargin;
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height),
                        kPaper);
    Canvas canvas(image);
    for (const ReceiptLine& line : receipt.lines) {
        if (line.kind == ReceiptLine::Kind::kBarcode) {
            DrawBarcode(canvas, line, glyphs);
            continue;
        }
        const int bottom = line.top + kMargin + line.baseline;
        for (const PlacedChar& c : line.chars) DrawChar(canvas, c, bottom, glyphs);
    }
    return image;
}

bool SavePng(const GrayImage& image, const std::string& path, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        if (error) *error = "cannot create " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        if (error) *error = "cannot write " + path;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // 203 dots an inch.
    png_set_pHYs(png, info, 7992, 7992, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * image.width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace posbench::vprinter
