/*
 * Splits one receipt in two by sorting its lines around the cut, with positions in the lower part
 * counted from the cut.
 */
#include "devices/virtual-printer/paper_cut.h"

#include <algorithm>

namespace posbench::vprinter {

std::pair<Receipt, Receipt> CutPaper(Receipt paper, int cutAt) {
    cutAt = std::clamp(cutAt, 0, paper.height);
    Receipt ticket, rest;
    ticket.width = rest.width = paper.width;
    ticket.dpi = rest.dpi = paper.dpi;
    ticket.height = cutAt;
    ticket.truncated = paper.truncated;
    rest.height = paper.height - cutAt;
    for (ReceiptLine& line : paper.lines) {
        const bool below = line.top + line.height > cutAt && line.height > 0;
        if (below) {
            // Copied before the original is moved away below: with a cut at 100, a line at top 90
            // and height 24 stays at 90 on the ticket and starts at -10 on the rest.
            ReceiptLine moved = line;
            moved.top -= cutAt;
            rest.lines.push_back(std::move(moved));
        }
        if (line.top < cutAt) ticket.lines.push_back(std::move(line));
    }
    return {std::move(ticket), std::move(rest)};
}

}  // namespace posbench::vprinter
