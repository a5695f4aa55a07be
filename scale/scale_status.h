#pragma once
// The scale's status as its reply reports it: the two characters after the last LF.
#include <string_view>

enum class ScaleStatus {
    None,  // no LF, or a pair outside the five below
    Ok,
    UnderCapacity,
    OverCapacity,
    Motion,
    AtZero,
};

namespace posbench::scale {
// The text the operator sees for a status; null for ScaleStatus::None.
const char* ScaleStatusText(ScaleStatus status);
}  // namespace posbench::scale

// Decodes the pair right after the last LF of the walked reply bytes; a position past
// their end counts as a zero byte.
ScaleStatus DecodeScaleStatus(std::string_view walked);
