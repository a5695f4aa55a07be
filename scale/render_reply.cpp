/*
 * Walks a reply byte by byte and builds the display text and a raw copy side by side. The view
 * changes only the display text, so whatever is decoded from the raw copy comes out the same in
 * both views.
 */
#include "scale/render_reply.h"

#include <cstdio>

namespace {

using posbench::scale::kReplyWalkLimit;
using posbench::scale::RenderedReply;

constexpr std::uint8_t kEtx = 0x03;

// The precision pads to two digits: 0x0A gives " 0Ah".
void AppendHex(std::string& text, std::uint8_t b) {
    char piece[8];
    std::snprintf(piece, sizeof piece, " %2.2Xh", static_cast<unsigned>(b));
    text += piece;
}

// 0x02 gives " < STX >", 0x41 gives " A" and 0x80 gives " 80h".
void AppendVerbose(std::string& text, std::uint8_t b) {
    if (b < 0x20) {
        text += " <";
        text += ControlCharNames[b];
        text += " >";
    } else if (b < 0x80) {
        text += ' ';
        text += static_cast<char>(b);
    } else {
        AppendHex(text, b);
    }
}

}  // namespace

const char* const ControlCharNames[32] = {
    " NUL", " SOH", " STX", " ETX", " EOT", " ENG", " ACK", " BEL",  //
    " BS",  " HT",  " LF",  " VT",  " FF",  " CR",  " SO",  " SI",   //
    " DLE", " DC1", " DC2", " DC3", " DC4", " NAK", " SYN", " ETB",  //
    " CAN", " EM",  " SUB", " ESC", " FS",  " GS",  " RS",  " VS",
};

RenderedReply RenderReply(std::span<const std::uint8_t> bytes, ViewMode view) {
    RenderedReply result;
    const std::size_t limit = bytes.size() < kReplyWalkLimit ? bytes.size() : kReplyWalkLimit;
    for (std::size_t i = 0; i < limit; ++i) {
        const std::uint8_t b = bytes[i];
        // The zero byte is neither shown nor copied, unlike the ETX below.
        if (b == 0) break;
        result.walked += static_cast<char>(b);
        if (view == VerboseView)
            AppendVerbose(result.text, b);
        else
            AppendHex(result.text, b);
        // Tested after the byte is appended, so ETX is part of both texts.
        if (b == kEtx) {
            result.endedOnEtx = true;
            break;
        }
    }
    return result;
}
