#include "printer/receipt_clock.h"

namespace posbench::printer {
namespace {
ReceiptClock g_systemClock;
ReceiptClock* g_installed = nullptr;
}  // namespace

std::tm ReceiptClock::LocalTime() {
    std::time_t now = std::time(nullptr);
    // The tool has one thread, so the shared result of localtime is safe to copy.
    const std::tm* local = std::localtime(&now);
    return local != nullptr ? *local : std::tm{};
}

std::tm ReceiptLocalTime() {
    return (g_installed != nullptr ? *g_installed : g_systemClock).LocalTime();
}

ScopedReceiptClock::ScopedReceiptClock(ReceiptClock& clock) : m_previous(g_installed) {
    g_installed = &clock;
}

ScopedReceiptClock::~ScopedReceiptClock() {
    g_installed = m_previous;
}

}  // namespace posbench::printer
