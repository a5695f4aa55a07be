// Feeds arbitrary bytes to the virtual printer's decoder in pieces, as a serial line
// delivers them: every byte stream must become commands without a crash, each command
// must hold exactly the stream's bytes at its offset, the commands in stream order and
// apart, and a command that never ends must not grow without bound. Nothing is logged,
// laid out or drawn (fuzz_printer_render does that), so this target runs fast enough to
// reach deep into the decoder in a short run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/printer_pieces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using posbench::vprinter::Command;
    if (size == 0) return 0;
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;
    size_t decoded = 0;  // the next command starts here or later
    DecodeInPieces(data, size, [&](const std::vector<Command>& commands) {
        for (const Command& c : commands) {
            // A gap is the dropped rest of a command that declared more than the decoder keeps.
            if (c.offset < decoded || c.offset + c.bytes.size() > length ||
                !std::equal(c.bytes.begin(), c.bytes.end(), stream + c.offset))
                __builtin_trap();
            decoded = c.offset + c.bytes.size();
        }
    });
    return 0;
}
