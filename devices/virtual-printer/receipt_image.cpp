/*
 * Paints a finished layout onto white pixels and writes those pixels through libpng. DrawReceipt
 * walks the lines in order and hands each to the barcode, bitmap or character routine, and all of
 * them draw through one Canvas that clips to the ticket. Receipt coordinates start at the top of
 * the ticket, so kMargin is added once to a line's top before anything is drawn. SavePng needs
 * nothing but the image, and stores its resolution so that the picture keeps its real size.
 */
#include "devices/virtual-printer/receipt_image.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace posbench::vprinter {
namespace {
constexpr int kMargin = 24;
constexpr uint8_t kInk = 0;
constexpr uint8_t kPaper = 255;

// Draws inside the ticket: from the top margin down to the ticket's height.
class Canvas {
  public:
    // Rows from top up to, but not including, bottom can be drawn on; the image must outlive the
    // canvas, which keeps a reference to it.
    Canvas(GrayImage& image, int top, int bottom) : m_image(image), m_top(top), m_bottom(bottom) {}
    // A rectangle partly outside is cut to the ticket, and one wholly outside leaves an empty
    // range and draws nothing, so callers need no bounds checks.
    void Fill(int x, int y, int width, int height, uint8_t value = kInk) {
        const int left = std::max(x, 0), right = std::min(x + width, m_image.width);
        const int top = std::max(y, m_top), bottom = std::min(y + height, m_bottom);
        for (int row = top; row < bottom; ++row)
            for (int column = left; column < right; ++column) Pixel(column, row) = value;
    }
    // Turns a band of the paper half round, as upside-down printing does to a line.
    void Rotate(int top, int height) {
        top = std::max(top, m_top);
        const int bottom = std::min(top + height, m_bottom);
        for (int row = top, other = bottom - 1; row <= other; ++row, --other)
            for (int column = 0; column < m_image.width; ++column) {
                // With an odd number of rows the middle one is its own partner. It is swapped up
                // to half its width, since going on would swap every pixel back.
                if (row == other && column >= m_image.width / 2) break;
                std::swap(Pixel(column, row), Pixel(m_image.width - 1 - column, other));
            }
    }

  private:
    // Does no bounds check: Fill and Rotate clip their ranges before they come here.
    uint8_t& Pixel(int x, int y) {
        return m_image.pixels[static_cast<size_t>(y) * static_cast<size_t>(m_image.width) +
                              static_cast<size_t>(x)];
    }
    GrayImage& m_image;
    int m_top, m_bottom;
};

// One character cell scaled by its width and height; double strike prints the dots a
// second time one dot to the right, as a head that strikes twice does.
void DrawChar(Canvas& canvas, const PlacedChar& c, int bottom, GlyphCache& glyphs) {
    const GlyphCell& cell = glyphs.Cell(c.glyph, c.style.fontB, c.style.emphasized);
    const int sx = c.style.widthScale, sy = c.style.heightScale;
    // Cells grow upwards from the shared bottom edge, so characters of different heights on one
    // line stand on the same line.
    const int top = bottom - cell.height * sy;
    const uint8_t ink = c.style.reverse ? kPaper : kInk;
    // The black ground is as wide as the advance, not the cell, so character spacing does not
    // leave white gaps between reversed characters.
    if (c.style.reverse) canvas.Fill(c.x, top, c.advance, cell.height * sy);
    for (const auto& [x, y] : cell.darkDots) {
        canvas.Fill(c.x + x * sx, top + y * sy, sx, sy, ink);
        if (c.style.doubleStrike) canvas.Fill(c.x + x * sx + 1, top + y * sy, sx, sy, ink);
    }
    // The underline thickens with the height scale: 2 dots at height 3 make 6. It too covers the
    // advance, so it runs unbroken under the spacing.
    if (c.style.underline)
        canvas.Fill(c.x, bottom - c.style.underline * sy, c.advance, c.style.underline * sy, ink);
}

void DrawBitmap(Canvas& canvas, const Bitmap& bitmap, int left, int top) {
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.Dark(x, y)) canvas.Fill(left + x, top + y, 1, 1);
}

void DrawHri(Canvas& canvas, const BarcodeBlock& code, int top, GlyphCache& glyphs) {
    const int bottom = top + code.hriHeight;
    auto put = [&](char d, int x) {
        // The byte goes through uint8_t first; where char is signed, 0x80 and above would
        // otherwise widen to a huge char32_t.
        PlacedChar c{x, static_cast<uint8_t>(d), static_cast<char32_t>(static_cast<uint8_t>(d)),
                     CharStyle{}};
        c.style.fontB = code.hriFontB;
        c.advance = code.hriWidth;
        DrawChar(canvas, c, bottom, glyphs);
    };
    const int w = code.moduleWidth;
    if (code.eanDigits && code.hri.size() == 13) {
        // The first digit stands before the start guard, the others under their halves.
        put(code.hri[0], code.x - code.hriWidth - 2);
        for (int half = 0; half < 2; ++half) {
            // An EAN-13 has 95 modules: guard 3, digits 42, centre guard 5, digits 42, guard 3.
            // The second half therefore starts at 3 + 42 + 5 = 50.
            const int start = code.x + (half == 0 ? 3 : 50) * w;
            // Centres six digits under 42 modules: with 3-dot modules and 12-dot digits, (126 -
            // 72) / 2 = 27 dots in from the half's start.
            const int offset = (42 * w - 6 * code.hriWidth) / 2;
            for (int i = 0; i < 6; ++i)
                put(code.hri[static_cast<size_t>(1 + half * 6 + i)],
                    start + offset + i * code.hriWidth);
        }
        return;
    }
    const int width = static_cast<int>(code.modules.size()) * w;
    const int textWidth = static_cast<int>(code.hri.size()) * code.hriWidth;
    // Text wider than the bars makes the difference negative and sticks out evenly on both sides.
    const int left = code.x + (width - textWidth) / 2;
    for (size_t i = 0; i < code.hri.size(); ++i)
        put(code.hri[i], left + static_cast<int>(i) * code.hriWidth);
}

// Stacks text, bars and text downwards with 4 dots between them. The layout reserves the line's
// height from the same sizes, so a change here must be matched there.
void DrawBarcode(Canvas& canvas, const ReceiptLine& line, GlyphCache& glyphs) {
    const BarcodeBlock& code = line.barcode;
    int y = line.top + kMargin;
    if (code.hriAbove) {
        DrawHri(canvas, code, y, glyphs);
        y += code.hriHeight + 4;
    }
    for (size_t i = 0; i < code.modules.size(); ++i)
        if (code.modules[i])
            canvas.Fill(code.x + static_cast<int>(i) * code.moduleWidth, y, code.moduleWidth,
                        code.barHeight);
    y += code.barHeight + 4;
    if (code.hriBelow) DrawHri(canvas, code, y, glyphs);
}
}  // namespace

GrayImage DrawReceipt(const Receipt& receipt, GlyphCache& glyphs) {
    GrayImage image;
    image.width = receipt.width;
    image.height = receipt.height + 2 * kMargin;
    image.dpi = receipt.dpi;
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height),
                        kPaper);
    Canvas canvas(image, kMargin, kMargin + receipt.height);
    for (const ReceiptLine& line : receipt.lines) {
        if (line.kind == ReceiptLine::Kind::kBarcode) {
            DrawBarcode(canvas, line, glyphs);
            continue;
        }
        // The line on which characters and bit images stand. An image line has baseline 0, so its
        // picture hangs from the line's top instead.
        const int bottom = line.top + kMargin + line.baseline;
        for (const PlacedImage& picture : line.images)
            DrawBitmap(canvas, picture.bitmap, picture.x,
                       line.kind == ReceiptLine::Kind::kImage ? line.top + kMargin
                                                              : bottom - picture.bitmap.height);
        for (const PlacedChar& c : line.chars) DrawChar(canvas, c, bottom, glyphs);
        // Turning works on pixels, so it has to follow all drawing on the line. The larger of
        // height and baseline is used because a feed of few dots can be shorter than the
        // characters.
        if (line.upsideDown)
            canvas.Rotate(line.top + kMargin, std::max(line.height, line.baseline));
    }
    return image;
}

bool SavePng(const GrayImage& image, const std::string& path, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports later errors by jumping back to this setjmp, so the cleanup below serves
    // failures in any of the png calls that follow as well as failed creation.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        // Saved first because the cleanup calls may change errno.
        const int why = errno;
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        if (error)
            *error = "cannot write " + path + (why ? ": " + std::string(std::strerror(why)) : "");
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The printer's dots an inch, as dots a metre.
    const auto perMetre = static_cast<png_uint_32>(image.dpi / 0.0254 + 0.5);
    // For 203 dots an inch, 203 / 0.0254 is about 7992.1, stored as 7992.
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * image.width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so success is reported only when that
    // works too.
    if (std::fclose(file) == 0) return true;
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
}

}  // namespace posbench::vprinter
