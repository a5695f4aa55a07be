/*
 * Counts the bytes read against two limits: m_taken restarts with each busy spell, m_total never
 * does. The caller reads at most Room() bytes, reports them to Took() and calls Recover() to end a
 * spell; going offline is final.
 */
#include "devices/virtual-printer/printer_readiness.h"

#include <algorithm>

namespace posbench::vprinter {

namespace {
constexpr long kNoLimit = 1L << 30;
}

PrinterReadiness::PrinterReadiness(bool offline, long busyAfter, int busyMs, long offlineAfter)
    : m_offline(offline || offlineAfter == 0),
      m_busyAfter(busyAfter),
      m_busyMs(busyMs),
      m_offlineAfter(offlineAfter) {}

bool PrinterReadiness::Ready(std::int64_t nowMs) const {
    return !m_offline && !(m_busy && nowMs < m_busyUntil);
}

long PrinterReadiness::Room() const {
    long room = m_busyAfter > 0 ? m_busyAfter - m_taken : kNoLimit;
    // The nearer limit wins: busy after 100 with 80 taken leaves 20, offline after 490 with 480
    // read leaves 10, so the room is 10.
    if (m_offlineAfter >= 0) room = std::min(room, m_offlineAfter - m_total);
    return std::max(room, 0L);
}

PrinterReadiness::Change PrinterReadiness::Took(long bytes, std::int64_t nowMs) {
    m_total += bytes;
    // Tested before the busy budget, so bytes that reach both limits report offline.
    if (m_offlineAfter >= 0 && m_total >= m_offlineAfter && !m_offline) {
        m_offline = true;
        return Change::kOffline;
    }
    if (m_busyAfter <= 0) return Change::kNone;
    m_taken += bytes;
    if (m_taken < m_busyAfter) return Change::kNone;
    m_taken = 0;
    m_busy = true;
    m_busyUntil = nowMs + m_busyMs;
    return Change::kBusy;
}

bool PrinterReadiness::Recover(std::int64_t nowMs) {
    if (!m_busy || nowMs < m_busyUntil) return false;
    m_busy = false;
    return true;
}

}  // namespace posbench::vprinter
