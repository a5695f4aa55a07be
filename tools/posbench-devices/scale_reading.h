#pragma once
// What a scale's answer to the weight request says, decoded as the scale tool decodes it
// (RenderReply, DecodeScaleStatus), with the weight and unit read from its first line:
// LF, the weight (digits, point, sign, blanks), the unit letters, CR.
#include <cstdint>
#include <span>
#include <string>

#include "scale/scale_status.h"

namespace posbench::devices {

struct ScaleReading {
    bool endedOnEtx = false;  // the reply ran to its ETX
    ScaleStatus status = ScaleStatus::None;
    std::string weight;  // "01.23"; empty when the reply holds none
    std::string unit;    // "LB"
    std::string shown;   // the reply as the tool's verbose view shows it
    // The status as a word: "ok", "under capacity", "over capacity", "motion",
    // "at zero"; empty for ScaleStatus::None.
    const char* StatusWord() const;
    // Under or over capacity: the scale cannot weigh.
    bool InError() const;
};

ScaleReading ReadScaleReply(std::span<const std::uint8_t> reply);

}  // namespace posbench::devices
