#pragma once
// Median and maximum of how late each read ended, in milliseconds.
#include <cstdint>
#include <vector>

namespace posbench::bench {

struct Lateness {
    double medianMs = 0;
    double maxMs = 0;
    int runs = 0;
};

// ends[i] - (replies[i] + idealNs) for every run both lists hold.
Lateness MeasureLateness(const std::vector<int64_t>& replies, const std::vector<int64_t>& ends,
                         int64_t idealNs);

}  // namespace posbench::bench
