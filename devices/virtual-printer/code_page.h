#pragma once
// The character code tables ESC t selects: what each byte from 0x80 up shows, as
// Unicode, so that the glyph can be drawn from a Unicode font.
#include <cstdint>

namespace posbench::vprinter {

// Tables this printer has: 0 PC437, 2 PC850, 16 WPC1252, 19 PC858.
bool HasCodePage(uint8_t table);
// "PC437"; "unknown" for a table this printer lacks.
const char* CodePageName(uint8_t table);
// The character a byte shows in a table; a table the printer lacks shows PC437. Bytes
// below 0x80 are ASCII; a byte the table leaves empty shows '?'.
char32_t CodePageChar(uint8_t table, uint8_t byte);

}  // namespace posbench::vprinter
