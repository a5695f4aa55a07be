#pragma once
// The clock the sample receipt reads its time line from: the local time, unless a test
// installed a fixed one.
#include <ctime>
#include <functional>

namespace posbench::printer {

using ReceiptClock = std::function<std::tm()>;

// The current local time as the installed clock gives it.
std::tm ReceiptLocalTime();

// Installs a clock (an empty one restores the local time) and returns the one it replaces.
ReceiptClock SetReceiptClock(ReceiptClock clock);

}  // namespace posbench::printer
