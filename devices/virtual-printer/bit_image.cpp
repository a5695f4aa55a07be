/*
 * Turns picture commands into bitmaps with one entry for each printer dot. BitImageOf and
 * RasterImageOf depend only on their command, while BufferGraphics keeps one picture between a
 * store command and the print command that takes it out. All of them read packed bits, highest bit
 * first, and draw through Put, which repeats a source dot to scale it. DescribeGraphicsCommand
 * words the same graphics commands for a log without touching the stored picture.
 */
#include "devices/virtual-printer/bit_image.h"

#include <algorithm>

namespace posbench::vprinter {
namespace {
// Pictures are cut to this size as they are made: wider than any paper, and as tall as
// the tallest receipt, so a picture that declares more cannot fill the memory.
constexpr int kMaxImageWidth = 1024;

Bitmap Blank(int width, int height) {
    Bitmap bitmap;
    bitmap.width = std::min(width, kMaxImageWidth);
    bitmap.height = std::min(height, kMaxReceiptHeightDots);
    bitmap.dots.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return bitmap;
}

// Sets the dot (x, y) of the source, sx by sy dots on the picture, where it fits.
void Put(Bitmap& bitmap, int x, int y, int sx, int sy) {
    for (int dy = 0; dy < sy; ++dy)
        for (int dx = 0; dx < sx; ++dx) {
            const int px = x * sx + dx, py = y * sy + dy;
            // Dots past the edge are dropped. Without the width test they would land at the start
            // of the next row.
            if (px < bitmap.width && py < bitmap.height)
                bitmap.dots[static_cast<size_t>(py) * bitmap.width + px] = 1;
        }
}
}  // namespace

Bitmap BitImageOf(const Command& command) {
    const uint8_t m = command.parameter;
    const int columns = command.Word(3);
    // Either way the picture is 24 dots tall: 24 rows of one dot, or 8 rows of three.
    const int rows = m >= 32 ? 24 : 8;
    const int sx = (m == 0 || m == 32) ? 2 : 1;
    const int sy = m >= 32 ? 1 : 3;
    Bitmap bitmap = Blank(columns * sx, rows * sy);
    const std::string& data = command.data;
    const size_t bytesPerColumn = static_cast<size_t>(rows / 8);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            // Data runs down each column before the next one starts. In a 24-dot mode, column 2
            // and row 10 are in byte 2 * 3 + 1 = 7, at bit 5. Dots whose byte is missing from the
            // data stay white.
            const size_t at = static_cast<size_t>(x) * bytesPerColumn + static_cast<size_t>(y / 8);
            if (at < data.size() && (static_cast<uint8_t>(data[at]) >> (7 - y % 8)) & 1)
                Put(bitmap, x, y, sx, sy);
        }
    return bitmap;
}

Bitmap RasterImageOf(const Command& command) {
    const uint8_t m = command.parameter;
    const int bytesPerRow = command.Word(4);
    const int rows = command.Word(6);
    // Only the two low bits count, so the digits '0' to '3' (48 to 51) act like 0 to 3.
    const int sx = (m & 1) ? 2 : 1;
    const int sy = (m & 2) ? 2 : 1;
    Bitmap bitmap = Blank(bytesPerRow * 8 * sx, rows * sy);
    const std::string& data = command.data;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < bytesPerRow * 8; ++x) {
            // Data runs along each row. With 8 bytes a row, x 13 and y 2 are in byte 2 * 8 + 1 =
            // 17, at bit 2.
            const size_t at = static_cast<size_t>(y) * bytesPerRow + static_cast<size_t>(x / 8);
            if (at < data.size() && (static_cast<uint8_t>(data[at]) >> (7 - x % 8)) & 1)
                Put(bitmap, x, y, sx, sy);
        }
    return bitmap;
}

namespace {
constexpr uint8_t kStoreRaster = 112, kPrintBuffer = 50, kPrintBufferOld = 2, kStoreRasterOld = 48;

// The function of a graphics command; its arguments follow at data[2].
int GraphicsFunction(const Command& command) {
    // Gives -1 when the data is too short to name a function. No function has that number, so the
    // callers treat it as one they don't draw.
    return command.data.size() >= 2 ? static_cast<uint8_t>(command.data[1]) : -1;
}

bool IsStore(int fn) {
    return fn == kStoreRaster || fn == kStoreRasterOld;
}
}  // namespace

// A store returns no picture, whether it worked or not, and a refused one leaves the earlier
// picture in place. *note is written only when there is something to say, so the caller has to
// clear it beforehand.
std::optional<Bitmap> BufferGraphics::Apply(const Command& command, std::string* note) {
    const int fn = GraphicsFunction(command);
    const std::string& d = command.data;
    if (IsStore(fn)) {
        // m fn a bx by c xL xH yL yH d1 ... dk
        if (d.size() < 10) return std::nullopt;
        const auto byte = [&](size_t i) { return static_cast<uint8_t>(d[i]); };
        const int sx = byte(3) == 50 ? 2 : 1, sy = byte(4) == 50 ? 2 : 1;
        const int width = byte(6) | (byte(7) << 8), height = byte(8) | (byte(9) << 8);
        if (byte(2) != 48 && note) *note = "multiple-tone graphics: drawn as one tone";
        // Rows are padded to whole bytes, so a width of 9 takes 2 bytes a row.
        const int bytesPerRow = (width + 7) / 8;
        if (static_cast<size_t>(bytesPerRow) * height > d.size() - 10) {
            if (note) *note = "picture larger than its data: not stored";
            return std::nullopt;
        }
        Bitmap bitmap = Blank(width * sx, height * sy);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t at = 10 + static_cast<size_t>(y) * bytesPerRow + x / 8;
                if (at < d.size() && (byte(at) >> (7 - x % 8)) & 1) Put(bitmap, x, y, sx, sy);
            }
        m_stored = std::move(bitmap);
        return std::nullopt;
    }
    if (fn == kPrintBuffer || fn == kPrintBufferOld) {
        if (!m_stored) {
            if (note) *note = "no graphics stored";
            return std::nullopt;
        }
        std::optional<Bitmap> printed = std::move(m_stored);
        // Moving from an optional leaves it holding an emptied picture. The reset makes a second
        // print report that nothing is stored.
        m_stored.reset();
        return printed;
    }
    if (note) *note = "graphics function not drawn by this printer";
    return std::nullopt;
}

std::string DescribeGraphicsCommand(const Command& command) {
    const int fn = GraphicsFunction(command);
    const std::string& d = command.data;
    if (IsStore(fn) && d.size() >= 10) {
        // The size is the one declared in the command, before scaling by bx and by.
        const int width = static_cast<uint8_t>(d[6]) | (static_cast<uint8_t>(d[7]) << 8);
        const int height = static_cast<uint8_t>(d[8]) | (static_cast<uint8_t>(d[9]) << 8);
        return "graphics: store " + std::to_string(width) + " x " + std::to_string(height) +
               " dots";
    }
    if (fn == kPrintBuffer || fn == kPrintBufferOld) return "graphics: print the stored picture";
    return "graphics function " + std::to_string(fn) + ", skipped";
}

}  // namespace posbench::vprinter
