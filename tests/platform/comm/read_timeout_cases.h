#pragma once
// The read time-out rules as a table of cases: a read under given time-outs against a
// peer that sends on a schedule, and when it must end. The pseudo-terminal tests and
// the driver tier's (tests/kernel) run the same cases.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/comm/comm.h"

namespace posbench::comm::testing {

struct Send {
    int atMs;  // from the start of the read
    std::string bytes;
};

struct ReadCase {
    const char* what;
    COMMTIMEOUTS timeouts;
    DWORD asked;
    std::vector<Send> peer;
    DWORD expectedBytes;
    double minMs;  // generous bounds: the machine is shared
    double maxMs;
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

inline const std::vector<ReadCase>& ReadTimeoutCases() {
    constexpr DWORD M = MAXDWORD;
    static const std::vector<ReadCase> cases = {
        ReadCase{"all zero waits for the full count",
                 {0, 0, 0, 0, 0},
                 4,
                 {{50, "ab"}, {400, "cd"}},
                 4,
                 380,
                 3000},
        ReadCase{
            "MAXDWORD interval returns at once with nothing", {M, 0, 0, 0, 0}, 8, {}, 0, 0, 100},
        ReadCase{"first bytes: nothing comes, ends after the constant",
                 {M, M, 300, 0, 0},
                 8,
                 {},
                 0,
                 280,
                 2000},
        ReadCase{"first bytes: returns as soon as some come",
                 {M, M, 3000, 0, 0},
                 8,
                 {{200, "xy"}},
                 2,
                 180,
                 1500},
        ReadCase{"total is multiplier x asked + constant",
                 {0, 20, 100, 0, 0},
                 10,
                 {{50, "abc"}},
                 3,
                 280,
                 2000},
        ReadCase{"MAXDWORD interval with a total is no interval",
                 {M, 0, 300, 0, 0},
                 8,
                 {{50, "ab"}},
                 2,
                 280,
                 2000},
        ReadCase{"interval starts only at the first byte",
                 {100, 0, 0, 0, 0},
                 8,
                 {{400, "ab"}},
                 2,
                 480,
                 2500},
        ReadCase{"interval restarts with each byte",
                 {250, 0, 0, 0, 0},
                 8,
                 {{50, "a"}, {200, "b"}, {350, "c"}, {500, "d"}},
                 4,
                 730,
                 3000},
        ReadCase{"total ends the read although bytes keep the interval alive",
                 {250, 0, 400, 0, 0},
                 8,
                 {{50, "a"}, {200, "b"}, {350, "c"}, {500, "d"}},
                 3,
                 380,
                 1200},
        ReadCase{"the weight request: reply of 14 bytes, then 100 ms of silence",
                 {100, 3, 10000, 0, 0},
                 16,
                 {{30, "ST,GS,+0.250kg"}},
                 14,
                 120,
                 3000},
        ReadCase{"a full count ends before any time-out",
                 {100, 3, 10000, 0, 0},
                 4,
                 {{30, "abcdef"}},
                 4,
                 20,
                 1500}};
    return cases;
}

// The case's words as a test name.
inline std::string ReadCaseName(const ::testing::TestParamInfo<ReadCase>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

}  // namespace posbench::comm::testing
