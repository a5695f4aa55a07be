#pragma once
// Wire time: how long bytes take on a line at its rate, and the queue of bytes that are
// still on the wire, each with the moment it has fully arrived. Times are nanoseconds on
// one steady clock; nothing here reads a clock.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/comm/line_settings.h"

namespace posbench::line {

// One frame on the wire: 10 bits at 9600 baud is 1041667 ns.
std::uint64_t FrameNs(const LineSettings& settings);

// One direction of a line: a burst starts when it is sent or, if the line is still
// carrying the one before, right after that one.
class WireClock {
  public:
    // When a burst sent at now starts on the wire; the line is then busy for busyNs.
    std::uint64_t Occupy(std::uint64_t now, std::uint64_t busyNs);
    // Forgets what is on the wire (a purge, or a new connection).
    void Reset() { m_freeAt = 0; }

  private:
    std::uint64_t m_freeAt = 0;
};

// Bytes on their way, in order, each due at its arrival time.
class PacedQueue {
  public:
    void Push(char byte, std::uint64_t dueNs);
    // The bytes due at now, taken off the queue.
    std::string TakeDue(std::uint64_t now);
    // The arrival time of the first byte; only when not empty.
    std::uint64_t NextDue() const { return m_bytes.front().dueNs; }
    bool Empty() const { return m_bytes.empty(); }
    std::size_t Size() const { return m_bytes.size(); }
    void Clear() { m_bytes.clear(); }

  private:
    struct Pending {
        char byte;
        std::uint64_t dueNs;
    };
    std::deque<Pending> m_bytes;
};

}  // namespace posbench::line
