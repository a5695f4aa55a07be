/*
 * Folds paper, cover and cutter conditions into status bytes by setting or clearing bits on a
 * fixed starting value, with no state kept between calls.
 */
#include "devices/virtual-printer/printer_state.h"

namespace posbench::vprinter {
namespace {
constexpr std::uint8_t kFixed = 0x12;
}

// A question outside 1 to 4 gets the fixed bits alone.
std::uint8_t StatusAnswer(const PrinterState& state, int question) {
    std::uint8_t answer = kFixed;
    switch (question) {
        case 1:
            if (state.Offline()) answer |= 0x08;
            break;
        case 2:
            if (state.coverOpen) answer |= 0x04;
            if (state.paper == Paper::kOut) answer |= 0x20;  // stopped at the paper end
            if (state.cutterError) answer |= 0x40;           // an error occurred
            break;
        case 3:
            if (state.cutterError) answer |= 0x08;
            break;
        case 4:
            // An empty roll has passed the near-end sensor too.
            if (state.paper != Paper::kPresent) answer |= 0x0C;
            // Near end gives 0x12 | 0x0C = 0x1E; paper out adds 0x60 on top, for 0x7E.
            if (state.paper == Paper::kOut) answer |= 0x60;
            break;
        default:
            break;
    }
    return answer;
}

// The offline flag comes from the caller, not from state.Offline(), so paper out alone gives 0x18
// | 0x20 = 0x38 with selected still set.
std::uint8_t PrinterClassStatus(const PrinterState& state, bool offline) {
    std::uint8_t status = kClassSelected | kClassNoError;
    if (state.paper == Paper::kOut) status |= kClassPaperEmpty;
    if (state.coverOpen || state.cutterError) status &= ~kClassNoError;
    if (offline) status &= ~kClassSelected;
    return status;
}

}  // namespace posbench::vprinter
