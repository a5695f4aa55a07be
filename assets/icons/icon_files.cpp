/*
 * Reads XPM text into a grid of RGBA pixels and writes such a grid out as a PNG file or as SVG
 * text. DecodeXpm builds a palette from the colour lines, then looks up each pixel character in
 * it, and gives up on the first thing it can't read. A Picture it returns holds exactly width x
 * height pixels, which the enlarging and writing functions rely on when they index or pass on the
 * pixel data.
 */
#include "assets/icons/icon_files.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

namespace posbench::assets {
namespace {

// Gets the text after the pixel character; the stream skips the blanks. Only the first key and
// value are read, so a definition starting with another key is refused.
std::optional<Rgba> ParseColour(const std::string& definition) {
    std::istringstream words(definition);
    std::string key, value;
    if (!(words >> key >> value) || key != "c") return std::nullopt;
    if (value == "None") return Rgba{0, 0, 0, 0};
    unsigned rgb = 0;
    if (value.size() != 7 || value[0] != '#' || std::sscanf(value.c_str() + 1, "%6x", &rgb) != 1)
        return std::nullopt;
    // The casts keep the low eight bits: for #4080C0, rgb >> 8 is 0x4080 and green becomes 0x80.
    return Rgba{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                static_cast<uint8_t>(rgb), 255};
}

std::string Hex(const Rgba& colour) {
    // Room for "#", six digits and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

}  // namespace

std::optional<Picture> DecodeXpm(const char* const* xpm) {
    if (xpm == nullptr || xpm[0] == nullptr) return std::nullopt;
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
        perPixel != 1 || width <= 0 || height <= 0 || colours <= 0)
        return std::nullopt;
    std::map<char, Rgba> palette;
    // Entry 0 is the header, so 16 colours take entries 1 to 16 and the pixel rows start at 17.
    for (int i = 1; i <= colours; ++i) {
        if (xpm[i] == nullptr || xpm[i][0] == '\0') return std::nullopt;
        const auto colour = ParseColour(xpm[i] + 1);
        if (!colour) return std::nullopt;
        // A character defined twice keeps its last colour.
        palette[xpm[i][0]] = *colour;
    }
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colours + y];
        if (row == nullptr || std::strlen(row) != static_cast<size_t>(width)) return std::nullopt;
        for (int x = 0; x < width; ++x) {
            const auto found = palette.find(row[x]);
            if (found == palette.end()) return std::nullopt;
            picture.pixels.push_back(found->second);
        }
    }
    return picture;
}

Picture Enlarge(const Picture& picture, int factor) {
    Picture large{picture.width * factor, picture.height * factor, {}};
    for (int y = 0; y < large.height; ++y) {
        // Integer division repeats pixels: with factor 3, columns 0 to 2 read source column 0 and
        // columns 3 to 5 read column 1.
        for (int x = 0; x < large.width; ++x)
            large.pixels.push_back(picture.At(x / factor, y / factor));
    }
    return large;
}

bool WritePng(const Picture& picture, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 lets libpng work it out from the width, which fits because the rows lie
    // packed without gaps.
    return png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

std::string SvgOf(const Picture& picture) {
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width << "\" height=\""
        << picture.height << "\" viewBox=\"0 0 " << picture.width << " " << picture.height
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width;) {
            const Rgba colour = picture.At(x, y);
            int run = 1;
            while (x + run < picture.width && picture.At(x + run, y) == colour) ++run;
            if (colour.a != 0) {
                svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run
                    << "\" height=\"1\" fill=\"" << Hex(colour) << "\"/>\n";
            }
            // The run is at least 1, so the loop moves on even past transparent pixels.
            x += run;
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace posbench::assets
