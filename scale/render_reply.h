#pragma once
// Turns the reply bytes of a weight request into one line of display text, in the view
// the operator chose.
#include <cstdint>
#include <span>
#include <string>

// How the reply bytes are shown to the operator.
enum ViewMode : int {
    HexView = 0,      // every byte in hexadecimal
    VerboseView = 2,  // control names, printable characters, hexadecimal for the rest
};

// The names of the control codes 0x00 to 0x1F as the verbose view shows them, each
// with one leading blank. The texts are the tool's own, " ENG" and " VS" included.
extern const char* const ControlCharNames[32];

namespace posbench::scale {

struct RenderedReply {
    std::string text;    // the display text; never holds a line break
    std::string walked;  // every byte the walk took, in order
    bool endedOnEtx = false;
};

// Walks at most this many bytes; a reply buffer ends well before that.
constexpr std::size_t kReplyWalkLimit = 257;

}  // namespace posbench::scale

// Walks the bytes up to the first zero byte, the first ETX (which is shown), the walk
// limit or the end of the given bytes. Any view other than VerboseView shows hexadecimal.
posbench::scale::RenderedReply RenderReply(std::span<const std::uint8_t> bytes, ViewMode view);
