#pragma once
// The receipt as plain text, one printed line a line: the characters of each text
// line, and for a barcode its digits where they are printed around a row of bars.
#include <string>

#include "devices/virtual-printer/receipt.h"

namespace posbench::vprinter {

// The characters of one text line; bytes outside printable ASCII show as '?'.
std::string LineText(const ReceiptLine& line);

std::string ReceiptText(const Receipt& receipt);

}  // namespace posbench::vprinter
