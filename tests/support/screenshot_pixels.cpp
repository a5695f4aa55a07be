/*
 * Decodes a PNG into packed RGB bytes with libpng's simplified API and looks pixels up by
 * coordinate. Load must succeed first: until then the size is zero and At treats every point as
 * outside.
 */
#include "tests/support/screenshot_pixels.h"

#include <png.h>

#include <cstdlib>

namespace posbench::xsession {

bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

bool Screenshot::Load(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set between the two read calls, this makes libpng convert the file to three 8-bit channels,
    // the layout At's index relies on.
    image.format = PNG_FORMAT_RGB;
    m_pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, m_pixels.data(), 0, nullptr)) return false;
    m_width = static_cast<int>(image.width);
    m_height = static_cast<int>(image.height);
    return true;
}

Rgb Screenshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {-1, -1, -1};
    const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 3;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
}

}  // namespace posbench::xsession
