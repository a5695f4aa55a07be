#pragma once
// A whole ESC/POS stream through the virtual printer's decoder at once.
#include <cstdint>
#include <vector>

#include "devices/virtual-printer/escpos_decoder.h"

namespace posbench::vprinter::testing {

inline std::vector<Command> DecodeWhole(const std::vector<uint8_t>& stream) {
    EscPosDecoder decoder;
    std::vector<Command> out;
    decoder.Feed(stream.data(), stream.size(), out);
    decoder.Finish(out);
    return out;
}

}  // namespace posbench::vprinter::testing
