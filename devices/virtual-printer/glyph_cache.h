#pragma once
// Character cells drawn from DejaVu Sans Mono with FreeType, in one bit a dot as a
// thermal head prints them, at the cell sizes of the printer's fonts A and B
// (12 x 24 and 8 x 16 unless told), regular and bold.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace posbench::vprinter {

struct GlyphCell {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> dots;  // row by row, 1 is a dark dot
    // The dark dots as (x, y) pairs, so that drawing skips the blank ones.
    std::vector<std::pair<int8_t, int8_t>> darkDots;
    bool Dark(int x, int y) const { return dots[static_cast<size_t>(y * width + x)] != 0; }
};

class GlyphCache {
  public:
    static constexpr const char* kRegularFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    static constexpr const char* kBoldFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

    GlyphCache(int fontAWidth = 12, int fontAHeight = 24, int fontBWidth = 8, int fontBHeight = 16);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // False when a font could not be loaded; cells are then drawn as outlined boxes.
    bool FontsLoaded() const { return m_loaded; }

    // The cell of a character (Unicode) at single size. Control characters show '?';
    // a character the font lacks shows the font's own mark for it.
    const GlyphCell& Cell(char32_t glyph, bool fontB, bool bold);

  private:
    GlyphCell Draw(char32_t glyph, bool fontB, bool bold);

    struct Library;
    Library* m_library = nullptr;
    bool m_loaded = false;
    int m_width[2], m_height[2], m_pixels[2];  // font A, font B
    std::map<std::tuple<char32_t, bool, bool>, std::unique_ptr<GlyphCell>> m_cells;
};

}  // namespace posbench::vprinter
