#pragma once
// Turns the reply bytes of a weight request into one line of display text.
#include <cstdint>
#include <span>
#include <string>

#include "scale/view_mode.h"

struct RenderedReply {
    std::string text;    // the display text; never holds a line break
    std::string walked;  // every byte the walk took, in order
    bool endedOnEtx = false;
};

// Walks at most this many bytes; a reply buffer ends well before that.
constexpr std::size_t kReplyWalkLimit = 257;

// Walks the bytes up to the first zero byte, the first ETX (which is shown), the walk
// limit or the end of the given bytes. Any view other than VerboseView shows hexadecimal.
RenderedReply RenderReply(std::span<const std::uint8_t> bytes, ViewMode view);
