#include "devices/virtual-printer/printer_readiness.h"

namespace posbench::vprinter {

namespace {
constexpr long kNoBudget = 1L << 30;
}

PrinterReadiness::PrinterReadiness(bool offline, long busyAfter, int busyMs)
    : m_offline(offline), m_busyAfter(busyAfter), m_busyMs(busyMs) {}

bool PrinterReadiness::Ready(std::int64_t nowMs) const {
    return !m_offline && !(m_busy && nowMs < m_busyUntil);
}

long PrinterReadiness::Room() const {
    return m_busyAfter > 0 ? m_busyAfter - m_taken : kNoBudget;
}

bool PrinterReadiness::Took(long bytes, std::int64_t nowMs) {
    if (m_busyAfter <= 0) return false;
    m_taken += bytes;
    if (m_taken < m_busyAfter) return false;
    m_taken = 0;
    m_busy = true;
    m_busyUntil = nowMs + m_busyMs;
    return true;
}

bool PrinterReadiness::Recover(std::int64_t nowMs) {
    if (!m_busy || nowMs < m_busyUntil) return false;
    m_busy = false;
    return true;
}

}  // namespace posbench::vprinter
