#pragma once
// How much more the printer reads: everything, or a number of bytes after which it
// stops, as a printer switched off in the middle of a job (--offline-after N).
#include <algorithm>
#include <cstddef>

namespace posbench::vprinter {

class ReadBudget {
  public:
    // Negative: no limit.
    explicit ReadBudget(long bytes = -1) : m_left(bytes) {}
    bool Reading() const { return m_left != 0; }
    // The size of the next read into a buffer of this size.
    std::size_t NextRead(std::size_t buffer) const {
        return m_left < 0 ? buffer : std::min(buffer, static_cast<std::size_t>(m_left));
    }
    void Took(std::size_t bytes) {
        if (m_left > 0)
            m_left -= static_cast<long>(std::min(bytes, static_cast<std::size_t>(m_left)));
    }

  private:
    long m_left;
};

}  // namespace posbench::vprinter
