#pragma once
// Character cells drawn from DejaVu Sans Mono with FreeType, in one bit a dot as a
// thermal head prints them: font A 12 x 24, font B 8 x 16, regular and bold.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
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

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // False when a font could not be loaded; cells are then drawn as outlined boxes.
    bool FontsLoaded() const { return m_loaded; }

    // The cell of a character at single size. Codes outside printable ASCII show '?'.
    const GlyphCell& Cell(uint8_t code, bool fontB, bool bold);

  private:
    GlyphCell Draw(uint8_t code, bool fontB, bool bold);

    struct Library;
    Library* m_library = nullptr;
    bool m_loaded = false;
    // Indexed by code (0x20 to 0x7E), font and weight.
    std::array<std::unique_ptr<GlyphCell>, 128 * 4> m_cells;
};

}  // namespace posbench::vprinter
