/*
 * Rasterizes characters into fixed-size one-bit cells on first use and keeps them in a map keyed
 * by code point, font and weight. Cell() normalises the code, looks it up and hands a miss to
 * Draw(), then derives the list of dark dots from the finished bitmap. The constructor opens both
 * FreeType faces once, and Draw() sets their pixel size again on each use. When either face fails
 * to open, Draw() stays away from FreeType and outlines a box instead.
 */
#include "devices/virtual-printer/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace posbench::vprinter {
namespace {
// The pixel size of the em whose advance fills a cell: 0.602 em for DejaVu Sans Mono
// (20 for 12 dots, 13 for 8, 15 for 9).
int PixelsForWidth(int width) {
    return static_cast<int>(width / 0.602 + 0.5);
}
// Glyphs kept at most; a stream of ever new characters cannot grow the cache further.
constexpr size_t kMaxCells = 4096;
}  // namespace

struct GlyphCache::Library {
    FT_Library library = nullptr;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
};

GlyphCache::GlyphCache(int fontAWidth, int fontAHeight, int fontBWidth, int fontBHeight)
    : m_library(new Library),
      m_width{fontAWidth, fontBWidth},
      m_height{fontAHeight, fontBHeight},
      m_pixels{PixelsForWidth(fontAWidth), PixelsForWidth(fontBWidth)} {
    // Each early return leaves m_loaded false, so one missing font turns both weights into boxes.
    // Handles opened before the failure stay set for the destructor to release.
    if (FT_Init_FreeType(&m_library->library) != 0) return;
    if (FT_New_Face(m_library->library, kRegularFont, 0, &m_library->regular) != 0) return;
    if (FT_New_Face(m_library->library, kBoldFont, 0, &m_library->bold) != 0) return;
    m_loaded = true;
}

// Faces go before the library, because FT_Done_FreeType also destroys the faces it still owns and
// would leave these pointers dangling.
GlyphCache::~GlyphCache() {
    if (m_library->regular) FT_Done_Face(m_library->regular);
    if (m_library->bold) FT_Done_Face(m_library->bold);
    if (m_library->library) FT_Done_FreeType(m_library->library);
    delete m_library;
}

const GlyphCell& GlyphCache::Cell(char32_t glyph, bool fontB, bool bold) {
    if (glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) glyph = '?';
    // Clearing frees every cell, so a reference returned earlier holds only until a later call
    // finds the cache full. The size is tested before the lookup, so even a character already
    // cached can trigger it.
    if (m_cells.size() >= kMaxCells) m_cells.clear();
    std::unique_ptr<GlyphCell>& slot = m_cells[{glyph, fontB, bold}];
    if (!slot) {
        slot = std::make_unique<GlyphCell>(Draw(glyph, fontB, bold));
        for (int y = 0; y < slot->height; ++y)
            for (int x = 0; x < slot->width; ++x)
                if (slot->Dark(x, y))
                    slot->darkDots.emplace_back(static_cast<int8_t>(x), static_cast<int8_t>(y));
    }
    return *slot;
}

GlyphCell GlyphCache::Draw(char32_t code, bool fontB, bool bold) {
    GlyphCell cell;
    cell.width = m_width[fontB];
    cell.height = m_height[fontB];
    cell.dots.assign(static_cast<size_t>(cell.width * cell.height), 0);
    if (!m_loaded) {
        // No font: an outlined box keeps the character's place visible.
        for (int x = 1; x < cell.width - 1; ++x)
            cell.dots[static_cast<size_t>(2 * cell.width + x)] =
                cell.dots[static_cast<size_t>((cell.height - 3) * cell.width + x)] = 1;
        // In a 12 x 24 cell the box has its sides in columns 1 and 10 and its edges in rows 2 and
        // 21.
        for (int y = 2; y < cell.height - 2; ++y)
            cell.dots[static_cast<size_t>(y * cell.width + 1)] =
                cell.dots[static_cast<size_t>(y * cell.width + cell.width - 2)] = 1;
        return cell;
    }
    if (code == ' ') return cell;
    FT_Face face = bold ? m_library->bold : m_library->regular;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(m_pixels[fontB])) != 0) return cell;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return cell;
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    // The baseline sits the font's descent above the bottom of the cell.
    const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    const int baseline = cell.height - descent;
    const int left =
        glyph->bitmap_left + (cell.width - static_cast<int>(glyph->advance.x >> 6)) / 2;
    const int top = baseline - glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* bits = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            // A mono bitmap packs eight dots to a byte, leftmost in the highest bit: column 10 is
            // bit 5 of byte 1.
            const bool dark = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                  ? (bits[column / 8] >> (7 - column % 8)) & 1
                                  : bits[column] >= 128;
            const int x = left + static_cast<int>(column);
            const int y = top + static_cast<int>(row);
            // Parts of a glyph that overhang the cell are dropped, which also keeps the index
            // inside dots.
            if (dark && x >= 0 && x < cell.width && y >= 0 && y < cell.height)
                cell.dots[static_cast<size_t>(y * cell.width + x)] = 1;
        }
    }
    return cell;
}

}  // namespace posbench::vprinter
