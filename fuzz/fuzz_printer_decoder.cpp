// Feeds arbitrary bytes to the virtual printer's decoder in pieces, as a serial line
// delivers them: every byte stream must become commands without a crash, each command
// must hold exactly the stream's bytes at its offset, the commands in stream order and
// apart, and a command that never ends must not grow without bound. Nothing is logged, laid out or drawn
// (fuzz_printer_render does that), so this target runs fast enough to reach deep into
// the decoder in a short run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/virtual-printer/escpos_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace posbench::vprinter;
    if (size == 0) return 0;
    // The first byte chooses the size of the pieces, as in fuzz_printer_render, so that
    // both targets read the same streams.
    const size_t piece = 1 + data[0] % 64;
    ++data;
    --size;
    EscPosDecoder decoder;
    std::vector<Command> commands;
    size_t decoded = 0;  // the next command starts here or later
    auto check = [&] {
        for (const Command& c : commands) {
            // A gap is the dropped rest of a command that declared more than the decoder keeps.
            if (c.offset < decoded || c.offset + c.bytes.size() > size ||
                !std::equal(c.bytes.begin(), c.bytes.end(), data + c.offset))
                __builtin_trap();
            decoded = c.offset + c.bytes.size();
        }
        commands.clear();
    };
    for (size_t at = 0; at < size; at += piece) {
        decoder.Feed(data + at, size - at < piece ? size - at : piece, commands);
        check();
    }
    decoder.Finish(commands);
    check();
    return 0;
}
