#pragma once
// The same weight-request read made by pyserial in a python3 child process, for
// comparison: Serial(port, timeout=10.048, inter_byte_timeout=0.1), write "W\r", read(16).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace posbench::bench {

// Whether python3 can import the serial module.
bool PyserialAvailable();

// Runs count reads on the device at path; the CLOCK_MONOTONIC time (ns) at which each
// read returned, or nothing when the child failed.
std::optional<std::vector<int64_t>> RunPyserialReads(const std::string& path, int count);

}  // namespace posbench::bench
