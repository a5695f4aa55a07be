/*
 * Turns a scale's raw reply into a status, a weight and a unit. The rendering step walks the
 * bytes, and the fields are then cut from the walked text. Each early return keeps what was read
 * so far, so a reply can have a status but no weight.
 */
#include "tools/posbench-devices/scale_reading.h"

#include <cctype>

#include "scale/render_reply.h"

namespace posbench::devices {
namespace {

bool IsWeightCharacter(char c) {
    // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
           c == ' ';
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ScaleReading ReadScaleReply(std::span<const std::uint8_t> reply) {
    ScaleReading reading;
    const posbench::scale::RenderedReply rendered = RenderReply(reply, VerboseView);
    reading.shown = rendered.text;
    reading.endedOnEtx = rendered.endedOnEtx;
    // The tool decodes the status only of a reply that ran to its ETX.
    if (!rendered.endedOnEtx) return reading;
    reading.status = DecodeScaleStatus(rendered.walked);
    const std::string& walked = rendered.walked;
    // The weight line lies between the first line feed and the next carriage return; without
    // either, weight and unit are left unset.
    const std::size_t start = walked.find('\n');
    if (start == std::string::npos) return reading;
    const std::size_t end = walked.find('\r', start + 1);
    if (end == std::string::npos) return reading;
    const std::string line = walked.substr(start + 1, end - start - 1);
    std::size_t split = 0;
    while (split < line.size() && IsWeightCharacter(line[split])) ++split;
    // In "01.23 LB" the split stops at L, index 6, giving the weight "01.23" and the unit "LB".
    reading.weight = Trimmed(line.substr(0, split));
    reading.unit = Trimmed(line.substr(split));
    return reading;
}

const char* ScaleReading::StatusWord() const {
    switch (status) {
        case ScaleStatus::Ok:
            return "ok";
        case ScaleStatus::UnderCapacity:
            return "under capacity";
        case ScaleStatus::OverCapacity:
            return "over capacity";
        case ScaleStatus::Motion:
            return "motion";
        case ScaleStatus::AtZero:
            return "at zero";
        case ScaleStatus::None:
            break;
    }
    return "";
}

bool ScaleReading::InError() const {
    // Motion and a zero reading are normal states of a working scale, so they do not count.
    return status == ScaleStatus::UnderCapacity || status == ScaleStatus::OverCapacity;
}

}  // namespace posbench::devices
