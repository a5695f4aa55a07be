#pragma once
// The clock the sample receipt reads its time line from: the local time, unless a test
// put its own in place with a ScopedReceiptClock for as long as that object lives.
#include <ctime>

namespace posbench::printer {

class ReceiptClock {
  public:
    virtual ~ReceiptClock() = default;
    virtual std::tm LocalTime();
};

// The current local time as the clock in use gives it.
std::tm ReceiptLocalTime();

class ScopedReceiptClock {
  public:
    explicit ScopedReceiptClock(ReceiptClock& clock);
    ~ScopedReceiptClock();
    ScopedReceiptClock(const ScopedReceiptClock&) = delete;
    ScopedReceiptClock& operator=(const ScopedReceiptClock&) = delete;

  private:
    ReceiptClock* m_previous;
};

}  // namespace posbench::printer
