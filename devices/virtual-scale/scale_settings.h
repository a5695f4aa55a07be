#pragma once
// How the virtual scale answers: its reading, and the ways it can misbehave.
#include <string>

namespace posbench::vscale {

struct ScaleSettings {
    std::string weight = "01.23";  // digits with their decimal point
    std::string unit = "LB";
    std::string status = "00";  // two or more characters, also ones a real scale never sends
    int delayMs = 0;            // before each reply
    int pauseAfter = -1;        // bytes of a reply after which it pauses; -1 for none
    int pauseMs = 0;
    int extra = 0;          // bytes sent after each reply
    bool silent = false;    // never answers
    bool garbage = false;   // answers with noise instead of a reply
    long hangupAfter = -1;  // hangs up after sending this many bytes in all; -1 for never
};

}  // namespace posbench::vscale
