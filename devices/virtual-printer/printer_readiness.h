#pragma once
// Whether the printer takes bytes now: never while offline (from the start, or once it has
// read a given number of bytes, as a printer switched off in mid-job), and, with a busy
// budget, not for a while after each so many bytes, as a printer whose buffer filled.
// Times are milliseconds on one steady clock; nothing here reads a clock.
#include <cstdint>

namespace posbench::vprinter {

class PrinterReadiness {
  public:
    // offlineAfter: bytes it reads before it goes offline; negative for never.
    PrinterReadiness(bool offline, long busyAfter, int busyMs, long offlineAfter = -1);

    enum class Change { kNone, kBusy, kOffline };

    bool Ready(std::int64_t nowMs) const;
    // How many bytes it takes now before it goes busy or offline (a large number without
    // a limit).
    long Room() const;
    // Counts bytes taken at nowMs; says whether they made it busy or offline.
    Change Took(long bytes, std::int64_t nowMs);
    // Ends a busy spell that is over by nowMs; true when it just ended.
    bool Recover(std::int64_t nowMs);
    // When the busy spell ends; only while busy.
    std::int64_t BusyUntil() const { return m_busyUntil; }
    bool Busy() const { return m_busy; }
    // Off from the start, or since it read its offlineAfter bytes.
    bool Offline() const { return m_offline; }

  private:
    bool m_offline;
    long m_busyAfter;
    int m_busyMs;
    long m_offlineAfter;
    long m_taken = 0;  // since the last busy spell
    long m_total = 0;
    bool m_busy = false;
    std::int64_t m_busyUntil = 0;
};

}  // namespace posbench::vprinter
