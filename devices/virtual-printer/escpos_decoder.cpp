/*
 * Turns buffered bytes into commands, in stream order. Feed appends to m_pending and Drain cuts
 * text runs and commands off its front: DecodeOne handles single control bytes and DecodeCommand
 * asks the command table for the rest. What is unfinished stays in m_pending until more bytes,
 * FlushText or Finish come. While m_discard is above 0, m_pending is empty, because the tail of an
 * oversized command is dropped before it is stored.
 */
#include "devices/virtual-printer/escpos_decoder.h"

#include <algorithm>
#include <optional>

#include "devices/virtual-printer/command_table.h"

namespace posbench::vprinter {
namespace {
constexpr uint8_t HT = 0x09, LF = 0x0A, CR = 0x0D;
// The fixed head of the longest command form (GS v 0 m xL xH yL yH).
constexpr size_t kLongestHead = 8;

// Bytes from 0x80 up count as text too; 0x7F does not and comes out as a one-byte unknown command.
bool IsText(uint8_t byte) {
    return (byte >= 0x20 && byte != 0x7F);
}

// Must match the lead bytes of the command table: a byte missing here never reaches the lookup.
bool IsPrefix(uint8_t byte) {
    return byte == 0x1B || byte == 0x1D || byte == 0x1C || byte == 0x10 || byte == 0x12;
}

// The outcome of decoding at the front of a buffer: a command and the bytes it took,
// or nothing when more bytes are needed.
struct Step {
    Command command;
    size_t length = 0;
    size_t discard = 0;  // bytes that follow and belong to the command
};

Step Make(CommandKind kind, const uint8_t* p, size_t length) {
    Step step;
    step.command.kind = kind;
    step.command.bytes.assign(p, p + length);
    step.length = length;
    return step;
}

// Where a command's own data starts, by the rule that measured it.
size_t DataStart(const CommandSpec& spec) {
    switch (spec.rule) {
        case LengthRule::kNulEnded:
            return 2;
        case LengthRule::kBarcode:
            return 3;
        case LengthRule::kCounted16:
        case LengthRule::kBitImage:
            return 5;
        case LengthRule::kCounted32:
            return 7;
        case LengthRule::kRasterImage:
            return 8;
        default:
            return 0;
    }
}

// Relies on c.parameter being set already, because it tells the two barcode forms apart. The
// closing NUL is left out, and so is the length byte of the counted form: 1D 6B 49 02 41 42 gives
// the data 41 42.
void FillData(const CommandSpec& spec, Command& c) {
    size_t start = DataStart(spec), end = c.bytes.size();
    if (spec.rule == LengthRule::kNulEnded) --end;
    if (spec.rule == LengthRule::kBarcode) {
        if (c.parameter <= 6) {
            --end;
        } else {
            start = 4;
        }
    }
    if (start > 0 && start <= end) c.data.assign(c.bytes.begin() + start, c.bytes.begin() + end);
}

// An empty result means wait for more bytes; nothing has been consumed then. Malformed and
// unlisted commands still give a step of at least two bytes, so the stream moves on.
std::optional<Step> DecodeCommand(const uint8_t* p, size_t n) {
    if (n < 2) return std::nullopt;
    bool needMore = false;
    const CommandSpec* spec = FindCommandSpec(p, n, &needMore);
    if (needMore) return std::nullopt;
    if (spec == nullptr) {
        const Measure m = MeasureUnknown(p, n);
        if (m.needMore) return std::nullopt;
        return Make(CommandKind::kUnknown, p, m.length);
    }
    const Measure m = MeasureCommand(*spec, p, n);
    Step step;
    // The length may be known before the head is complete: GS 8 L has its count after seven bytes.
    // Waiting for eight keeps the copy below within the buffer.
    if (m.needMore && m.length > EscPosDecoder::kMaxCommandBytes && n >= kLongestHead) {
        step = Make(CommandKind::kSkipped, p, kLongestHead);
        step.command.description = "declares more data than this printer takes: dropped";
        step.discard = m.length - kLongestHead;
    } else if (m.needMore) {
        return std::nullopt;
    } else if (m.malformed) {
        step = Make(CommandKind::kUnknown, p, m.length);
    } else {
        step = Make(spec->kind, p, m.length);
        step.command.description = spec->description;
    }
    Command& c = step.command;
    c.name = spec->name;
    const size_t head = spec->third < 0 ? 2 : 3;
    // The first byte after the prefix, or 0 when the command has none. For GS v 0 the prefix is
    // three bytes, so this is m and not the '0'.
    if (c.bytes.size() > head) c.parameter = c.bytes[head];
    if (step.discard == 0 && !m.malformed) FillData(*spec, c);
    return step;
}

std::optional<Step> DecodeOne(const uint8_t* p, size_t n) {
    switch (p[0]) {
        case LF:
            return Make(CommandKind::kLineFeed, p, 1);
        case CR:
            return Make(CommandKind::kCarriageReturn, p, 1);
        case HT:
            return Make(CommandKind::kTab, p, 1);
        default:
            if (IsPrefix(p[0])) return DecodeCommand(p, n);
            return Make(CommandKind::kUnknown, p, 1);
    }
}
}  // namespace

// Dropped bytes still move m_offset, so the offsets of later commands stay true to the stream.
void EscPosDecoder::Feed(const uint8_t* data, size_t size, std::vector<Command>& out) {
    const size_t dropped = std::min(m_discard, size);
    m_discard -= dropped;
    m_offset += dropped;
    m_pending.insert(m_pending.end(), data + dropped, data + size);
    Drain(out, false, false);
}

// An unfinished command stays pending, since its remaining bytes may still come.
void EscPosDecoder::FlushText(std::vector<Command>& out) {
    Drain(out, true, false);
}

void EscPosDecoder::Finish(std::vector<Command>& out) {
    Drain(out, true, true);
}

// Walks m_pending with at and erases the consumed front once, after the loop, so p stays valid
// during each pass. The two flags differ: flushText releases an open text run, final also gives up
// on an unfinished command.
void EscPosDecoder::Drain(std::vector<Command>& out, bool flushText, bool final) {
    size_t at = 0;
    const size_t n = m_pending.size();
    while (at < n) {
        const uint8_t* p = m_pending.data() + at;
        const size_t left = n - at;
        if (IsText(*p)) {
            size_t run = 1;
            while (run < left && run < kMaxTextRun && IsText(p[run])) ++run;
            // An open run waits for its end, so that one run comes out as one command.
            if (run == left && run < kMaxTextRun && !flushText) break;
            Command text;
            text.kind = CommandKind::kText;
            text.offset = m_offset + at;
            text.bytes.assign(p, p + run);
            text.data.assign(p, p + run);
            out.push_back(std::move(text));
            at += run;
            continue;
        }
        std::optional<Step> step = DecodeOne(p, left);
        if (!step) {
            if (!final) break;
            // The unfinished command reaches to the end of the buffer, so all bytes left belong to
            // it.
            Command rest;
            rest.kind = CommandKind::kUnknown;
            rest.offset = m_offset + at;
            rest.bytes.assign(p, p + left);
            rest.complete = false;
            out.push_back(std::move(rest));
            at = n;
            break;
        }
        step->command.offset = m_offset + at;
        out.push_back(std::move(step->command));
        at += step->length;
        if (step->discard > 0) {
            // The rest of an oversized command: what is here now, then what arrives.
            const size_t here = std::min(step->discard, n - at);
            at += here;
            m_discard = step->discard - here;
            if (m_discard > 0) break;
        }
    }
    // Both steps use the same count, which keeps m_offset the stream position of the first pending
    // byte.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(at));
    m_offset += at;
}

}  // namespace posbench::vprinter
