/*
 * Takes a snapshot of the calling process from /proc; a figure that cannot be read stays 0 instead
 * of raising an error.
 */
#include "bench/process_usage.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace posbench::bench {

ProcessUsage CurrentUsage() {
    ProcessUsage usage;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, resident = 0;
        // The second field counts resident pages: 1000 pages of 4096 bytes give 4,096,000.
        if (std::fscanf(statm, "%lu %lu", &size, &resident) == 2)
            usage.residentBytes = resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        std::fclose(statm);
    }
    // With an error_code, a failed open or step ends the loop without throwing.
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++usage.openDescriptors;
    // The directory listing itself held one descriptor.
    if (usage.openDescriptors > 0) --usage.openDescriptors;
    return usage;
}

}  // namespace posbench::bench
