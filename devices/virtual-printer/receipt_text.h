#pragma once
// The receipt as plain text, one printed line a line: the characters of each text
// line, for a barcode its text where it is printed around a row of bars, and a mark
// for each image.
#include <string>

#include "devices/virtual-printer/receipt.h"

namespace posbench::vprinter {

// The characters of one text line, in UTF-8 as the code page shows them.
std::string LineText(const ReceiptLine& line);

std::string ReceiptText(const Receipt& receipt);

}  // namespace posbench::vprinter
