#include "devices/virtual-printer/bit_image.h"

namespace posbench::vprinter {
namespace {
Bitmap Blank(int width, int height) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.dots.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return bitmap;
}

void Put(Bitmap& bitmap, int x, int y, int sx, int sy) {
    for (int dy = 0; dy < sy; ++dy)
        for (int dx = 0; dx < sx; ++dx)
            bitmap.dots[static_cast<size_t>(y * sy + dy) * bitmap.width + x * sx + dx] = 1;
}
}  // namespace

Bitmap BitImageOf(const Command& command) {
    const uint8_t m = command.parameter;
    const int columns = command.Word(3);
    const int rows = m >= 32 ? 24 : 8;
    const int sx = (m == 0 || m == 32) ? 2 : 1;
    const int sy = m >= 32 ? 1 : 3;
    Bitmap bitmap = Blank(columns * sx, rows * sy);
    const std::string& data = command.data;
    const size_t bytesPerColumn = static_cast<size_t>(rows / 8);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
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
    const int sx = (m & 1) ? 2 : 1;
    const int sy = (m & 2) ? 2 : 1;
    Bitmap bitmap = Blank(bytesPerRow * 8 * sx, rows * sy);
    const std::string& data = command.data;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < bytesPerRow * 8; ++x) {
            const size_t at = static_cast<size_t>(y) * bytesPerRow + static_cast<size_t>(x / 8);
            if (at < data.size() && (static_cast<uint8_t>(data[at]) >> (7 - x % 8)) & 1)
                Put(bitmap, x, y, sx, sy);
        }
    return bitmap;
}

}  // namespace posbench::vprinter
