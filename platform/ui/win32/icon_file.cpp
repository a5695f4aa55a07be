/*
 * Converts XPM pictures into one icon file. ReadXpm checks a picture and decodes it to palette
 * indices, IconImageBytes encodes those as a 4-bit bitmap plus a 1-bit mask, and IconFileBytes
 * puts the directory in front. All pictures are encoded before the directory is written, because
 * its entries hold their sizes and offsets. The first picture that fails ends the conversion with
 * no bytes returned.
 */
#include "platform/ui/win32/icon_file.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace posbench::ui::win32 {
namespace {

constexpr size_t kPaletteSize = 16;

struct Picture {
    int size = 0;
    std::vector<uint32_t> palette{0};  // 0x00RRGGBB; entry 0 is black, under the mask
    // Rows run from the top, left to right, so pixel (x, y) is at y * size + x.
    std::vector<int> pixels;           // palette index, or -1 where transparent
};

// The strings are a header, one line per colour, then one per row, so the array must hold 1 +
// colours + h of them. The reason for a failure is stored only if error is not null.
std::optional<Picture> ReadXpm(const IconImage& image, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Picture> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    if (image.xpm == nullptr) return fail("no picture");
    int w = 0, h = 0, colours = 0, perPixel = 0;
    // One character per pixel is required because line[0] alone serves as the colour's key below.
    if (std::sscanf(image.xpm[0], "%d %d %d %d", &w, &h, &colours, &perPixel) != 4 ||
        perPixel != 1 || w != image.size || h != image.size)
        return fail("unexpected XPM header: " + std::string(image.xpm[0]));
    Picture p;
    p.size = w;
    std::map<char, int> index;
    for (int i = 1; i <= colours; ++i) {
        const std::string line = image.xpm[i];
        // Takes what follows the last space: ". c #FF0000" gives "#FF0000". With no space, npos +
        // 1 wraps to 0 and the whole line is taken.
        const std::string value = line.substr(line.rfind(' ') + 1);
        if (value == "None") {
            index[line[0]] = -1;
            continue;
        }
        unsigned rgb = 0;
        if (value.size() != 7 || std::sscanf(value.c_str(), "#%6x", &rgb) != 1)
            return fail("unexpected XPM colour: " + line);
        // Keys with equal colours share one palette entry, and black finds entry 0.
        size_t at = 0;
        while (at < p.palette.size() && p.palette[at] != rgb) ++at;
        if (at == p.palette.size()) p.palette.push_back(rgb);
        if (p.palette.size() > kPaletteSize) return fail("more than 16 colours");
        index[line[0]] = static_cast<int>(at);
    }
    for (int y = 0; y < h; ++y) {
        const std::string row = image.xpm[1 + colours + y];
        if (static_cast<int>(row.size()) != w) return fail("short XPM row");
        for (char c : row) {
            auto found = index.find(c);
            if (found == index.end()) return fail("unknown XPM colour key");
            p.pixels.push_back(found->second);
        }
    }
    return p;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// BITMAPINFOHEADER, palette, colour rows and mask rows, both bottom-up.
std::vector<uint8_t> IconImageBytes(const Picture& p) {
    const int n = p.size;
    // Rows are padded to whole 32-bit units: for n = 16 a colour row takes 8 bytes and a mask row
    // 4, for n = 48 they take 24 and 8.
    const size_t colourRow = ((n * 4 + 31) / 32) * 4, maskRow = ((n + 31) / 32) * 4;
    std::vector<uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(n));
    Put32(out, static_cast<uint32_t>(2 * n));  // colour and mask
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>((colourRow + maskRow) * static_cast<size_t>(n)));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, kPaletteSize);
    Put32(out, 0);
    // The header announces 16 entries, so unused ones are written as black to keep the pixel rows
    // at their expected offset.
    for (size_t i = 0; i < kPaletteSize; ++i) {
        const uint32_t rgb = i < p.palette.size() ? p.palette[i] : 0;
        out.push_back(static_cast<uint8_t>(rgb));        // blue
        out.push_back(static_cast<uint8_t>(rgb >> 8));   // green
        out.push_back(static_cast<uint8_t>(rgb >> 16));  // red
        out.push_back(0);
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<uint8_t> row(colourRow, 0);
        for (int x = 0; x < n; ++x) {
            // Transparent pixels become index 0, black: icon colours are XORed onto the background
            // the mask keeps, and any other colour would tint it.
            const int v = std::max(0, p.pixels[static_cast<size_t>(y * n + x)]);
            // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
            row[static_cast<size_t>(x / 2)] |= static_cast<uint8_t>(x % 2 == 0 ? v << 4 : v);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // A set mask bit means transparent, with the leftmost pixel in the highest bit: x = 10 sets
    // 0x20 in byte 1.
    for (int y = n - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRow, 0);
        for (int x = 0; x < n; ++x)
            if (p.pixels[static_cast<size_t>(y * n + x)] < 0)
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> IconFileBytes(const IconResource& icon, std::string* error) {
    std::vector<std::vector<uint8_t>> images;
    std::vector<int> sizes;
    for (const IconImage& image : icon.images) {
        std::optional<Picture> p = ReadXpm(image, error);
        if (!p) return std::nullopt;
        images.push_back(IconImageBytes(*p));
        sizes.push_back(p->size);
    }
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);  // an icon
    Put16(out, static_cast<uint32_t>(images.size()));
    // Picture data starts after the 6-byte header and a 16-byte entry for each picture, so with
    // two pictures the first is at 38.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // Width and height have one byte each; 256 is cut to 0, which the format reads as 256.
        out.push_back(static_cast<uint8_t>(sizes[i]));
        out.push_back(static_cast<uint8_t>(sizes[i]));
        out.push_back(kPaletteSize);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 4);
        Put32(out, static_cast<uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace posbench::ui::win32
