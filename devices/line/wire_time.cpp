#include "devices/line/wire_time.h"

#include <algorithm>

namespace posbench::line {

std::uint64_t FrameNs(const LineSettings& settings) {
    // Half bits times 1e9 / (2 * baud), rounded to the nearest nanosecond.
    const std::uint64_t halves = static_cast<std::uint64_t>(FrameHalfBits(settings));
    const std::uint64_t divisor = 2ull * settings.baud;
    return (halves * 1000000000ull + divisor / 2) / divisor;
}

std::uint64_t WireClock::Occupy(std::uint64_t now, std::uint64_t busyNs) {
    const std::uint64_t start = std::max(now, m_freeAt);
    m_freeAt = start + busyNs;
    return start;
}

void PacedQueue::Push(char byte, std::uint64_t dueNs) {
    // A byte never overtakes the one before it.
    if (!m_bytes.empty()) dueNs = std::max(dueNs, m_bytes.back().dueNs);
    m_bytes.push_back({byte, dueNs});
}

std::string PacedQueue::TakeDue(std::uint64_t now) {
    std::string due;
    while (!m_bytes.empty() && m_bytes.front().dueNs <= now) {
        due += m_bytes.front().byte;
        m_bytes.pop_front();
    }
    return due;
}

}  // namespace posbench::line
