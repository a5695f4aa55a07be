/*
 * Turns paired timestamps into lateness in milliseconds, then sorts them to read off median and
 * maximum; surplus entries in the longer list are ignored.
 */
#include "bench/lateness_stats.h"

#include <algorithm>

namespace posbench::bench {

Lateness MeasureLateness(const std::vector<int64_t>& replies, const std::vector<int64_t>& ends,
                         int64_t idealNs) {
    std::vector<double> late;
    for (size_t i = 0; i < replies.size() && i < ends.size(); ++i) {
        late.push_back(static_cast<double>(ends[i] - (replies[i] + idealNs)) / 1e6);
    }
    Lateness result;
    result.runs = static_cast<int>(late.size());
    // Without samples the zeros stand, and the indexing below is never reached.
    if (late.empty()) return result;
    std::sort(late.begin(), late.end());
    const size_t middle = late.size() / 2;
    // An even count averages the middle two: 0.2, 0.4, 0.6, 1.0 gives 0.5.
    result.medianMs = late.size() % 2 ? late[middle] : (late[middle - 1] + late[middle]) / 2;
    result.maxMs = late.back();
    return result;
}

}  // namespace posbench::bench
