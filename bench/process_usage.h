#pragma once
// What this process holds now: resident memory and open descriptors, from /proc.
#include <cstddef>

namespace posbench::bench {

struct ProcessUsage {
    std::size_t residentBytes = 0;
    int openDescriptors = 0;
};

ProcessUsage CurrentUsage();

}  // namespace posbench::bench
