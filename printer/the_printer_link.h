#pragma once
// The printer tool's one printer link, with static lifetime: it exists before the
// printer dialog is created and outlives it. Destroying it closes nothing.
class CPrinterLink;

namespace posbench::printer {
CPrinterLink& ThePrinterLink();
}
