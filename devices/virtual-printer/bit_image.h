#pragma once
// The pictures of ESC * (columns of 8 or 24 dots) and GS v 0 (rows of bytes), as dots
// on this printer's paper.
#include <optional>
#include <string>

#include "devices/virtual-printer/escpos_command.h"
#include "devices/virtual-printer/receipt.h"

namespace posbench::vprinter {

// ESC * m nL nH d1 ... dk. Modes 0 and 32 are single density across (each dot two wide),
// modes 0 and 1 have 8 dots a column at a third of the density down (each dot three tall).
Bitmap BitImageOf(const Command& command);

// GS v 0 m xL xH yL yH d1 ... dk; m 1 and 3 double the width, 2 and 3 the height.
Bitmap RasterImageOf(const Command& command);

// The graphics functions of GS ( L and GS 8 L: function 112 stores a raster picture in
// the print buffer (its data as in GS v 0, scaled by bx and by), function 50 prints it.
class BufferGraphics {
  public:
    // Takes one command; the picture when it was the print function and one is stored.
    // *note says what was not done.
    std::optional<Bitmap> Apply(const Command& command, std::string* note);
    void Reset() { m_stored.reset(); }

  private:
    std::optional<Bitmap> m_stored;
};

// "graphics: store 64 x 48 dots" for the log.
std::string DescribeGraphicsCommand(const Command& command);

}  // namespace posbench::vprinter
