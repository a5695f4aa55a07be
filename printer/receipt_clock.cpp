#include "printer/receipt_clock.h"

#include <utility>

namespace posbench::printer {
namespace {
ReceiptClock g_clock;

std::tm SystemLocalTime() {
    std::time_t now = std::time(nullptr);
    // The tool has one thread, so the shared result of localtime is safe to copy.
    const std::tm* local = std::localtime(&now);
    return local != nullptr ? *local : std::tm{};
}
}  // namespace

std::tm ReceiptLocalTime() {
    return g_clock ? g_clock() : SystemLocalTime();
}

ReceiptClock SetReceiptClock(ReceiptClock clock) {
    return std::exchange(g_clock, std::move(clock));
}

}  // namespace posbench::printer
