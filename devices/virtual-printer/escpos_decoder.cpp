#include "devices/virtual-printer/escpos_decoder.h"

#include <optional>

namespace posbench::vprinter {
namespace {
constexpr uint8_t LF = 0x0A, CR = 0x0D, ESC = 0x1B, GS = 0x1D, DC2 = 0x12;

bool IsText(uint8_t byte) {
    return (byte >= 0x20 && byte != 0x7F);
}

// The outcome of decoding at the front of a buffer: a command and the bytes it took,
// or nothing when more bytes are needed.
struct Step {
    Command command;
    size_t length = 0;
};

Step Make(CommandKind kind, const uint8_t* p, size_t length, uint8_t parameter = 0) {
    Step step;
    step.command.kind = kind;
    step.command.bytes.assign(p, p + length);
    step.command.parameter = parameter;
    step.length = length;
    return step;
}

std::optional<Step> DecodeEsc(const uint8_t* p, size_t n) {
    if (n < 2) return std::nullopt;
    CommandKind kind;
    switch (p[1]) {
        case '@':
            return Make(CommandKind::kInitialize, p, 2);
        case '!':
            kind = CommandKind::kPrintMode;
            break;
        case 'E':
            kind = CommandKind::kEmphasis;
            break;
        case 'G':
            kind = CommandKind::kDoubleStrike;
            break;
        case 'd':
            kind = CommandKind::kFeedLines;
            break;
        default:
            return Make(CommandKind::kUnknown, p, 2);
    }
    if (n < 3) return std::nullopt;
    return Make(kind, p, 3, p[2]);
}

std::optional<Step> DecodeBarcode(const uint8_t* p, size_t n) {
    if (n < 3) return std::nullopt;
    const uint8_t system = p[2];
    if (system <= 6) {
        // Data ends with NUL.
        for (size_t i = 3; i < n; ++i) {
            if (p[i] == 0) {
                Step step = Make(CommandKind::kBarcode, p, i + 1, system);
                step.command.data.assign(p + 3, p + i);
                return step;
            }
            if (i - 3 >= EscPosDecoder::kMaxBarcodeData) return Make(CommandKind::kUnknown, p, 3);
        }
        return std::nullopt;
    }
    if (system >= 65 && system <= 79) {
        // Data counted by the byte after m.
        if (n < 4) return std::nullopt;
        const size_t length = 4u + p[3];
        if (n < length) return std::nullopt;
        Step step = Make(CommandKind::kBarcode, p, length, system);
        step.command.data.assign(p + 4, p + length);
        return step;
    }
    return Make(CommandKind::kUnknown, p, 3);
}

std::optional<Step> DecodeGs(const uint8_t* p, size_t n) {
    if (n < 2) return std::nullopt;
    CommandKind kind;
    switch (p[1]) {
        case 'V':
            if (n < 3) return std::nullopt;
            if (p[2] == 65 || p[2] == 66) {
                // Feed n and cut.
                if (n < 4) return std::nullopt;
                return Make(CommandKind::kCut, p, 4, p[2]);
            }
            return Make(CommandKind::kCut, p, 3, p[2]);
        case 'k':
            return DecodeBarcode(p, n);
        case 'H':
            kind = CommandKind::kHriPosition;
            break;
        case 'h':
            kind = CommandKind::kBarcodeHeight;
            break;
        case 'w':
            kind = CommandKind::kBarcodeWidth;
            break;
        default:
            return Make(CommandKind::kUnknown, p, 2);
    }
    if (n < 3) return std::nullopt;
    return Make(kind, p, 3, p[2]);
}

std::optional<Step> DecodeDc2(const uint8_t* p, size_t n) {
    if (n < 2) return std::nullopt;
    if (p[1] != ':') return Make(CommandKind::kUnknown, p, 2);
    if (n < 3) return std::nullopt;
    return Make(CommandKind::kPrinterSpecific, p, 3, p[2]);
}

std::optional<Step> DecodeOne(const uint8_t* p, size_t n) {
    switch (p[0]) {
        case LF:
            return Make(CommandKind::kLineFeed, p, 1);
        case CR:
            return Make(CommandKind::kCarriageReturn, p, 1);
        case ESC:
            return DecodeEsc(p, n);
        case GS:
            return DecodeGs(p, n);
        case DC2:
            return DecodeDc2(p, n);
        default:
            return Make(CommandKind::kUnknown, p, 1);
    }
}
}  // namespace

void EscPosDecoder::Feed(const uint8_t* data, size_t size, std::vector<Command>& out) {
    m_pending.insert(m_pending.end(), data, data + size);
    Drain(out, false, false);
}

void EscPosDecoder::FlushText(std::vector<Command>& out) {
    Drain(out, true, false);
}

void EscPosDecoder::Finish(std::vector<Command>& out) {
    Drain(out, true, true);
}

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
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(at));
    m_offset += at;
}

}  // namespace posbench::vprinter
