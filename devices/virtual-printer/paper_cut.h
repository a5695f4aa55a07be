#pragma once
// Cutting the paper: the ticket ends at the cut; what was printed below it (between the
// cutter and the head) is the top of the next ticket.
#include <utility>

#include "devices/virtual-printer/receipt.h"

namespace posbench::vprinter {

// The ticket above cutAt (dots from the top) and the paper below it. A line the cut
// goes through is on both, each showing its own part (the next ticket's copy starts
// above its top edge).
std::pair<Receipt, Receipt> CutPaper(Receipt paper, int cutAt);

}  // namespace posbench::vprinter
