#pragma once
// How the printer targets read an input, so that both take the same streams: its first
// byte chooses the size of the pieces (1 to 64) in which the rest reaches the decoder, as
// a serial line delivers it; the first byte's top bits are the target's to use. Calls
// handle(commands) with what each piece completed, and with the rest at the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/virtual-printer/escpos_decoder.h"

template <typename Handle>
void DecodeInPieces(const uint8_t* input, size_t size, Handle&& handle) {
    using posbench::vprinter::Command;
    if (size == 0) return;
    const size_t piece = 1 + input[0] % 64;
    posbench::vprinter::EscPosDecoder decoder;
    std::vector<Command> commands;
    for (size_t at = 1; at < size; at += piece) {
        decoder.Feed(input + at, std::min(piece, size - at), commands);
        handle(commands);
        commands.clear();
    }
    decoder.Finish(commands);
    handle(commands);
}
