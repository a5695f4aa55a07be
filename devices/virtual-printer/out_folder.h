#pragma once
// The folder the receipts go to (--out), checked before the printer serves: made when
// missing, and refused with the system's reason when it is a file, cannot be made, or
// cannot be written.
#include <string>

namespace posbench::vprinter {

// "" when receipts can be written into dir; else the system's reason.
std::string PrepareOutFolder(const std::string& dir);

}  // namespace posbench::vprinter
