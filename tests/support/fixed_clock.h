#pragma once
// The clock of the reviewed receipts, 09:05 on Monday, 7 March 2011: in place of the
// local time while the object lives.
#include <ctime>

#include "printer/receipt_clock.h"

namespace posbench::testing {

class FixedClock : public posbench::printer::ReceiptClock {
  public:
    static std::tm Time() {
        std::tm t{};
        t.tm_year = 111;
        t.tm_mon = 2;
        t.tm_mday = 7;
        t.tm_wday = 1;
        t.tm_hour = 9;
        t.tm_min = 5;
        return t;
    }
    std::tm LocalTime() override { return Time(); }

  private:
    posbench::printer::ScopedReceiptClock installed_{*this};
};

}  // namespace posbench::testing
