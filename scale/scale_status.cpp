/*
 * Turns the end of a scale reply into a status, and a status into the operator's text. The two
 * functions share no state; a caller decodes first and must be ready for a null text when nothing
 * was recognised.
 */
#include "scale/scale_status.h"

const char* posbench::scale::ScaleStatusText(ScaleStatus status) {
    switch (status) {
        case ScaleStatus::Ok:
            return "--- O K ---";
        case ScaleStatus::UnderCapacity:
            return "_____ Under Capacity ____";
        case ScaleStatus::OverCapacity:
            return "~~~~- Over Capacity -~~~~";
        case ScaleStatus::Motion:
            return "/\\/\\/\\- Motion -/\\/\\/\\";
        case ScaleStatus::AtZero:
            return "*--- Scale at Zero ---*";
        case ScaleStatus::None:
            break;
    }
    return nullptr;
}

ScaleStatus DecodeScaleStatus(std::string_view walked) {
    // Searching from the end skips earlier lines: for "\n12.5\r\n10" the pair is '1', '0', which
    // gives Motion.
    const std::size_t lf = walked.rfind('\n');
    if (lf == std::string_view::npos) return ScaleStatus::None;
    // The zero byte matches no pair, so a reply cut off after its LF gives None.
    auto at = [&](std::size_t i) { return i < walked.size() ? walked[i] : '\0'; };
    const char first = at(lf + 1);
    const char second = at(lf + 2);
    if (first == '0' && second == '0') return ScaleStatus::Ok;
    if (first == '0' && second == '1') return ScaleStatus::UnderCapacity;
    if (first == '0' && second == '2') return ScaleStatus::OverCapacity;
    if (first == '1' && second == '0') return ScaleStatus::Motion;
    if (first == '2' && second == '0') return ScaleStatus::AtZero;
    return ScaleStatus::None;
}
