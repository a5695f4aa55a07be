#pragma once
// How long each ESC/POS command is: one table row a command, with the rule that gives
// its length from its first bytes. Commands not in the table are measured by the rule
// of their class (ESC x and GS x take two bytes, GS ( x and its kin carry a 16-bit
// count), so that no parameter byte is ever taken for text.
#include <cstddef>
#include <cstdint>

#include "devices/virtual-printer/escpos_command.h"

namespace posbench::vprinter {

enum class LengthRule {
    kFixed,            // prefix, then `parameters` bytes
    kNulEnded,         // prefix, data, NUL (at most kMaxNulEnded data bytes)
    kCounted16,        // prefix of three, pL pH, then pL + 256 pH bytes
    kCounted32,        // prefix of three, p1 p2 p3 p4, then that many bytes
    kBitImage,         // ESC * m nL nH: n columns of one byte (m < 32) or three
    kRasterImage,      // GS v 0 m xL xH yL yH: x bytes a row, y rows
    kBarcode,          // GS k m: NUL-ended data (m <= 6) or (m 65 to 79) n, then n bytes
    kCut,              // GS V m: one more byte n for m 65, 66, 97, 98, 103, 104
    kDefineChars,      // ESC & y c1 c2, then per character x and y * x bytes
    kDownloadImage,    // GS * x y, then x * y * 8 bytes
    kNvImages,         // FS q n, then per image xL xH yL yH and x * y * 8 bytes
    kRealTimeRequest,  // DLE DC4 fn: the parameters depend on fn
};

struct CommandSpec {
    uint8_t first;  // ESC, GS, FS, DLE, DC2
    uint8_t second;
    int third;         // -1: any third byte (or none is part of the prefix)
    CommandKind kind;  // kSkipped: known, with no effect on this printer's paper
    LengthRule rule;
    uint8_t parameters;  // for kFixed
    const char* name;
    const char* description;
};

inline constexpr size_t kMaxNulEnded = 255;

// The row of the command that starts with these bytes, or nullptr when it is not in the
// table, which holds no command shorter than two bytes (the third byte is looked at only
// when n >= 3 and the row needs it).
// Sets needMore when the third byte decides and has not arrived yet.
const CommandSpec* FindCommandSpec(const uint8_t* p, size_t n, bool* needMore);

struct Measure {
    bool needMore = false;   // the length is not known from the bytes so far
    size_t length = 0;       // the whole command; with needMore, 0 when not known yet
    bool malformed = false;  // the rule cannot hold (no NUL in time): length is the prefix
};

// The length of the command at p under a rule.
Measure MeasureCommand(const CommandSpec& spec, const uint8_t* p, size_t n);

// The length of a command not in the table, by the rule of its class.
Measure MeasureUnknown(const uint8_t* p, size_t n);

// Every row, for listing what is only skipped.
const CommandSpec* CommandSpecs(size_t* count);

}  // namespace posbench::vprinter
