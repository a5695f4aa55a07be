#pragma once
// Our XPM pictures turned into the files a desktop wants: PNG images at the sizes of its
// icon theme, and an SVG for the scalable size (one square per pixel, so it stays the
// same picture at any size).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace posbench::assets {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;  // row after row
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The picture of an XPM with one character per pixel and colours given as "c #RRGGBB"
// or "c None"; nothing when the text is not such an XPM.
std::optional<Picture> DecodeXpm(const char* const* xpm);

// Each pixel becomes a factor x factor square.
Picture Enlarge(const Picture& picture, int factor);

bool WritePng(const Picture& picture, const std::string& path);

// An SVG document drawing the picture on a square of its own size: runs of one colour
// in a row are one rectangle; transparent pixels are left out.
std::string SvgOf(const Picture& picture);

}  // namespace posbench::assets
