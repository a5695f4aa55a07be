/*
 * Holds the rows of known commands and works out how many bytes a command takes. A caller gets a
 * row from FindCommandSpec and passes it to MeasureCommand; when there is no row and needMore is
 * unset, it calls MeasureUnknown instead. Each rule reads only the bytes that have arrived and
 * ends in More, Whole or Malformed, so a caller can tell a short buffer from broken data. No
 * progress is kept between calls: a command that arrives in pieces is measured again from its
 * first byte. The only lasting state is the index that RowsByPrefix builds once.
 */
#include "devices/virtual-printer/command_table.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace posbench::vprinter {
namespace {
// The lead bytes a row can start with. MeasureUnknown lists them again and the decoder's IsPrefix
// repeats them as numbers, so a new lead byte has to be added in all three places.
constexpr uint8_t ESC = 0x1B, GS = 0x1D, FS = 0x1C, DLE = 0x10, DC2 = 0x12;
using K = CommandKind;
using R = LengthRule;

// Rows with a third byte come before the row of the same two bytes without one.
constexpr CommandSpec kSpecs[] = {
    // ESC: characters, lines and paper.
    {ESC, 0x0C, -1, K::kSkipped, R::kFixed, 0, "ESC FF", "print page mode data"},
    {ESC, ' ', -1, K::kCharSpacing, R::kFixed, 1, "ESC SP", nullptr},
    {ESC, '!', -1, K::kPrintMode, R::kFixed, 1, "ESC !", nullptr},
    {ESC, '$', -1, K::kAbsolutePosition, R::kFixed, 2, "ESC $", nullptr},
    {ESC, '%', -1, K::kSkipped, R::kFixed, 1, "ESC %", "user-defined characters on/off"},
    {ESC, '&', -1, K::kSkipped, R::kDefineChars, 0, "ESC &", "define user characters"},
    {ESC, '(', -1, K::kSkipped, R::kCounted16, 0, "ESC (", "extended ESC ( function"},
    {ESC, '*', -1, K::kBitImage, R::kBitImage, 0, "ESC *", nullptr},
    {ESC, '-', -1, K::kUnderline, R::kFixed, 1, "ESC -", nullptr},
    {ESC, '2', -1, K::kLineSpacingDefault, R::kFixed, 0, "ESC 2", nullptr},
    {ESC, '3', -1, K::kLineSpacing, R::kFixed, 1, "ESC 3", nullptr},
    {ESC, '=', -1, K::kSkipped, R::kFixed, 1, "ESC =", "select peripheral device"},
    {ESC, '?', -1, K::kSkipped, R::kFixed, 1, "ESC ?", "cancel a user character"},
    {ESC, '@', -1, K::kInitialize, R::kFixed, 0, "ESC @", nullptr},
    {ESC, 'D', -1, K::kTabStops, R::kNulEnded, 0, "ESC D", nullptr},
    {ESC, 'E', -1, K::kEmphasis, R::kFixed, 1, "ESC E", nullptr},
    {ESC, 'G', -1, K::kDoubleStrike, R::kFixed, 1, "ESC G", nullptr},
    {ESC, 'J', -1, K::kFeedDots, R::kFixed, 1, "ESC J", nullptr},
    {ESC, 'K', -1, K::kSkipped, R::kFixed, 1, "ESC K", "print and reverse feed"},
    {ESC, 'L', -1, K::kSkipped, R::kFixed, 0, "ESC L", "select page mode"},
    {ESC, 'M', -1, K::kFont, R::kFixed, 1, "ESC M", nullptr},
    {ESC, 'R', -1, K::kSkipped, R::kFixed, 1, "ESC R", "international character set"},
    {ESC, 'S', -1, K::kSkipped, R::kFixed, 0, "ESC S", "select standard mode"},
    {ESC, 'T', -1, K::kSkipped, R::kFixed, 1, "ESC T", "page mode print direction"},
    {ESC, 'U', -1, K::kSkipped, R::kFixed, 1, "ESC U", "unidirectional printing"},
    {ESC, 'V', -1, K::kSkipped, R::kFixed, 1, "ESC V", "90 degree rotation"},
    {ESC, 'W', -1, K::kSkipped, R::kFixed, 8, "ESC W", "page mode print area"},
    {ESC, '\\', -1, K::kRelativePosition, R::kFixed, 2, "ESC \\", nullptr},
    {ESC, 'a', -1, K::kAlign, R::kFixed, 1, "ESC a", nullptr},
    {ESC, 'c', '3', K::kSkipped, R::kFixed, 1, "ESC c 3", "paper sensors that stop output"},
    {ESC, 'c', '4', K::kSkipped, R::kFixed, 1, "ESC c 4", "paper sensors that stop printing"},
    {ESC, 'c', '5', K::kSkipped, R::kFixed, 1, "ESC c 5", "panel buttons on/off"},
    {ESC, 'c', -1, K::kSkipped, R::kFixed, 2, "ESC c", "printer setting"},
    {ESC, 'd', -1, K::kFeedLines, R::kFixed, 1, "ESC d", nullptr},
    {ESC, 'e', -1, K::kSkipped, R::kFixed, 1, "ESC e", "print and reverse feed lines"},
    {ESC, 'i', -1, K::kSkipped, R::kFixed, 0, "ESC i", "partial cut (old form)"},
    {ESC, 'm', -1, K::kSkipped, R::kFixed, 0, "ESC m", "partial cut (old form)"},
    {ESC, 'p', -1, K::kPulse, R::kFixed, 3, "ESC p", nullptr},
    {ESC, 'r', -1, K::kSkipped, R::kFixed, 1, "ESC r", "print colour"},
    {ESC, 't', -1, K::kCodePage, R::kFixed, 1, "ESC t", nullptr},
    {ESC, 'u', -1, K::kSkipped, R::kFixed, 1, "ESC u", "transmit peripheral status"},
    {ESC, 'v', -1, K::kSkipped, R::kFixed, 0, "ESC v", "transmit paper status"},
    {ESC, '{', -1, K::kUpsideDown, R::kFixed, 1, "ESC {", nullptr},
    // GS: sizes, images, barcodes, symbols, paper.
    {GS, '!', -1, K::kCharSize, R::kFixed, 1, "GS !", nullptr},
    {GS, '$', -1, K::kSkipped, R::kFixed, 2, "GS $", "page mode vertical position"},
    {GS, '(', 'k', K::kSymbol, R::kCounted16, 0, "GS ( k", nullptr},
    {GS, '(', 'L', K::kGraphics, R::kCounted16, 0, "GS ( L", nullptr},
    {GS, '(', -1, K::kSkipped, R::kCounted16, 0, "GS (", "extended GS ( function"},
    {GS, '*', -1, K::kSkipped, R::kDownloadImage, 0, "GS *", "define downloaded bit image"},
    {GS, '/', -1, K::kSkipped, R::kFixed, 1, "GS /", "print downloaded bit image"},
    {GS, '8', 'L', K::kGraphics, R::kCounted32, 0, "GS 8 L", nullptr},
    {GS, '8', -1, K::kSkipped, R::kCounted32, 0, "GS 8", "extended graphics function"},
    {GS, ':', -1, K::kSkipped, R::kFixed, 0, "GS :", "start or end macro definition"},
    {GS, 'B', -1, K::kReverse, R::kFixed, 1, "GS B", nullptr},
    {GS, 'H', -1, K::kHriPosition, R::kFixed, 1, "GS H", nullptr},
    {GS, 'I', -1, K::kSkipped, R::kFixed, 1, "GS I", "transmit printer ID"},
    {GS, 'L', -1, K::kLeftMargin, R::kFixed, 2, "GS L", nullptr},
    {GS, 'P', -1, K::kSkipped, R::kFixed, 2, "GS P", "motion units"},
    {GS, 'T', -1, K::kSkipped, R::kFixed, 1, "GS T", "print position to line start"},
    {GS, 'V', -1, K::kCut, R::kCut, 0, "GS V", nullptr},
    {GS, 'W', -1, K::kPrintAreaWidth, R::kFixed, 2, "GS W", nullptr},
    {GS, '\\', -1, K::kSkipped, R::kFixed, 2, "GS \\", "page mode relative vertical position"},
    {GS, '^', -1, K::kSkipped, R::kFixed, 3, "GS ^", "execute macro"},
    {GS, 'a', -1, K::kSkipped, R::kFixed, 1, "GS a", "automatic status back"},
    {GS, 'b', -1, K::kSkipped, R::kFixed, 1, "GS b", "smoothing"},
    {GS, 'c', -1, K::kSkipped, R::kFixed, 0, "GS c", "print counter"},
    {GS, 'f', -1, K::kHriFont, R::kFixed, 1, "GS f", nullptr},
    {GS, 'h', -1, K::kBarcodeHeight, R::kFixed, 1, "GS h", nullptr},
    {GS, 'k', -1, K::kBarcode, R::kBarcode, 0, "GS k", nullptr},
    {GS, 'r', -1, K::kSkipped, R::kFixed, 1, "GS r", "transmit status"},
    {GS, 'v', '0', K::kRasterImage, R::kRasterImage, 0, "GS v 0", nullptr},
    {GS, 'w', -1, K::kBarcodeWidth, R::kFixed, 1, "GS w", nullptr},
    // FS: double-byte character modes and stored logos.
    {FS, '!', -1, K::kSkipped, R::kFixed, 1, "FS !", "double-byte character print modes"},
    {FS, '&', -1, K::kSkipped, R::kFixed, 0, "FS &", "double-byte character mode on"},
    {FS, '(', -1, K::kSkipped, R::kCounted16, 0, "FS (", "extended FS ( function"},
    {FS, '-', -1, K::kSkipped, R::kFixed, 1, "FS -", "double-byte underline"},
    {FS, '.', -1, K::kSkipped, R::kFixed, 0, "FS .", "double-byte character mode off"},
    {FS, 'C', -1, K::kSkipped, R::kFixed, 1, "FS C", "double-byte code system"},
    {FS, 'S', -1, K::kSkipped, R::kFixed, 2, "FS S", "double-byte character spacing"},
    {FS, 'W', -1, K::kSkipped, R::kFixed, 1, "FS W", "double-byte quadruple size"},
    {FS, 'p', -1, K::kSkipped, R::kFixed, 2, "FS p", "print stored logo (none stored)"},
    {FS, 'q', -1, K::kSkipped, R::kNvImages, 0, "FS q", "define stored logos"},
    // DLE: real-time requests.
    {DLE, 0x04, -1, K::kStatusRequest, R::kFixed, 1, "DLE EOT", nullptr},
    {DLE, 0x05, -1, K::kSkipped, R::kFixed, 1, "DLE ENQ", "real-time request to recover"},
    {DLE, 0x14, -1, K::kSkipped, R::kRealTimeRequest, 0, "DLE DC4", "real-time function"},
    // DC2: the target printer's own command.
    {DC2, ':', -1, K::kPrinterSpecific, R::kFixed, 1, "DC2 :", nullptr},
};

// For a head too short to give the length: length stays 0, which a caller must not take for a
// size.
Measure More() {
    Measure m;
    m.needMore = true;
    return m;
}

// For a length that is known even if the bytes are not all here. Whole(10, 4) gives needMore with
// length 10, and from that length the decoder can tell early that a command is oversized.
Measure Whole(size_t length, size_t n) {
    Measure m;
    m.needMore = n < length;
    m.length = length;
    return m;
}

// needMore stays false, so the caller steps over the prefix at once instead of waiting for bytes
// that would not help.
Measure Malformed(size_t prefix) {
    Measure m;
    m.length = prefix;
    m.malformed = true;
    return m;
}

// The length counts the NUL: 1B 44 08 10 00 with prefix 2 finds it at index 4 and gives 5.
Measure NulEnded(const uint8_t* p, size_t n, size_t prefix, size_t limit) {
    for (size_t i = prefix; i < n; ++i) {
        if (p[i] == 0) return Whole(i + 1, n);
        // Tested after the NUL check, so exactly limit data bytes still pass. With prefix 2 and
        // limit 32 the NUL may stand at index 34; any other byte there is malformed. Without this
        // bound a missing NUL would hold back the rest of the stream.
        if (i - prefix >= limit) return Malformed(prefix);
    }
    return More();
}

// Walks the characters one by one, because each has its own width byte. With y = 3 and one
// character of width 12 the length is 5 + 1 + 36 = 42.
Measure DefineChars(const uint8_t* p, size_t n) {
    if (n < 5) return More();
    const size_t y = p[2];
    // A height outside 1 to 3 or a last character below the first cannot be measured, so only the
    // five head bytes are taken.
    if (y < 1 || y > 3 || p[4] < p[3]) return Malformed(5);
    size_t at = 5;
    // The counter is an int because the last code may be 255: a uint8_t would wrap to 0 and the
    // loop would not end.
    for (int c = p[3]; c <= p[4]; ++c) {
        // The width byte of this character has not arrived, so the total is still unknown.
        if (n <= at) return More();
        at += 1 + y * p[at];
    }
    return Whole(at, n);
}

// The size of each image stands in its own four-byte header, so the walk needs every header before
// the total is known. One image with x = 2 and y = 1 gives 3 + 4 + 2 * 1 * 8 = 23 bytes; a count
// of 0 gives 3.
Measure NvImages(const uint8_t* p, size_t n) {
    if (n < 3) return More();
    size_t at = 3;
    for (int image = 0; image < p[2]; ++image) {
        if (n < at + 4) return More();
        const size_t x = p[at] | (p[at + 1] << 8), y = p[at + 2] | (p[at + 3] << 8);
        at += 4 + x * y * 8;
    }
    return Whole(at, n);
}

// The lengths include the three bytes up to the function number. An unlisted function is taken to
// have no parameters.
Measure RealTimeRequest(const uint8_t* p, size_t n) {
    if (n < 3) return More();
    switch (p[2]) {
        case 1:
        case 2:
            return Whole(5, n);
        case 7:
            return Whole(4, n);
        case 8:
            return Whole(10, n);
        default:
            return Whole(3, n);
    }
}
}  // namespace

namespace {
// The rows of the table by their first two bytes, in table order: the decoder looks up
// a row for every command (again at each piece of one that arrives in pieces), and a
// scan of the whole table each time was most of its work.
struct PrefixRow {
    // Both lead bytes in one number, as Prefix packs them.
    uint16_t prefix;
    // Index into kSpecs.
    uint16_t row;
    // Compares the prefix alone, so rows that differ only in their third byte count as equal: the
    // stable sort keeps their order and lower_bound lands on the first of them.
    bool operator<(const PrefixRow& other) const { return prefix < other.prefix; }
};

// The first byte goes in the high half: 1B 21 becomes 0x1B21.
constexpr uint16_t Prefix(uint8_t first, uint8_t second) {
    return static_cast<uint16_t>(first << 8 | second);
}

// Built on the first call and kept for the life of the program; later calls return the same
// vector.
const std::vector<PrefixRow>& RowsByPrefix() {
    static const std::vector<PrefixRow> rows = [] {
        std::vector<PrefixRow> sorted;
        for (uint16_t i = 0; i < std::size(kSpecs); ++i)
            sorted.push_back({Prefix(kSpecs[i].first, kSpecs[i].second), i});
        // The sort must be stable. If the general GS ( row came ahead of GS ( k, FindCommandSpec
        // would return it first and symbols would be skipped.
        std::stable_sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    return rows;
}
}  // namespace

// Finds the first row of the prefix by binary search, then tries its rows in table order. A
// nullptr means an unknown command only while needMore is false, so callers check needMore first.
const CommandSpec* FindCommandSpec(const uint8_t* p, size_t n, bool* needMore) {
    *needMore = false;
    if (n < 2) return nullptr;  // every row is at least two bytes
    const std::vector<PrefixRow>& rows = RowsByPrefix();
    // The row number plays no part in the comparison, so 0 will do.
    const PrefixRow key{Prefix(p[0], p[1]), 0};
    for (auto it = std::lower_bound(rows.begin(), rows.end(), key);
         it != rows.end() && it->prefix == key.prefix; ++it) {
        const CommandSpec& spec = kSpecs[it->row];
        // A row without a third byte matches whatever follows, so it has to be the last of its
        // prefix.
        if (spec.third < 0) return &spec;
        // 1D 28 alone may still become GS ( k, GS ( L or the general GS ( row, so the choice waits
        // for the third byte.
        if (n < 3) {
            *needMore = true;
            return nullptr;
        }
        if (spec.third == p[2]) return &spec;
    }
    // Also reached when a prefix has only rows with a third byte and none fits, as with 1D 76 31.
    return nullptr;
}

// Expects the row that FindCommandSpec gave for the same bytes; the prefix is not checked again.
// Each rule first makes sure that the bytes holding its counts are here before it reads them.
Measure MeasureCommand(const CommandSpec& spec, const uint8_t* p, size_t n) {
    switch (spec.rule) {
        case R::kFixed:
            // The third byte counts as prefix only where the row names it: ESC $ gives 2 + 2 and
            // ESC c 3 gives 3 + 1, four bytes each.
            return Whole((spec.third < 0 ? 2u : 3u) + spec.parameters, n);
        case R::kNulEnded:
            // Tab stops have a tighter bound than other NUL-ended data.
            return NulEnded(p, n, 2, spec.second == 'D' ? 32 : kMaxNulEnded);
        case R::kCounted16:
            if (n < 5) return More();
            // The low byte comes first: 03 01 means 3 + 256 = 259 bytes, 264 with the head.
            return Whole(5u + p[3] + 256u * p[4], n);
        case R::kCounted32:
            if (n < 7) return More();
            // The top byte is widened before its shift, since a value of 128 or more would reach
            // the sign bit of an int.
            return Whole(7u + (p[3] | (p[4] << 8) | (p[5] << 16) | (size_t{p[6]} << 24)), n);
        case R::kBitImage:
            if (n < 5) return More();
            // With m = 33 and a count of 2C 01 there are 44 + 256 = 300 columns of three bytes, so
            // the length is 905.
            return Whole(5u + (p[3] + 256u * p[4]) * (p[2] >= 32 ? 3u : 1u), n);
        case R::kRasterImage:
            if (n < 8) return More();
            // 48 bytes a row and 100 rows give 8 + 4800 = 4808.
            return Whole(8u + size_t{p[4] + 256u * p[5]} * (p[6] + 256u * p[7]), n);
        case R::kBarcode:
            if (n < 3) return More();
            // The value of m picks the form: up to 6 the data runs to a NUL, from 65 to 79 a
            // length byte follows. With m = 73 and n = 10 the command takes 14 bytes. Any other m
            // fits neither form.
            if (p[2] <= 6) return NulEnded(p, n, 3, kMaxNulEnded);
            if (p[2] < 65 || p[2] > 79) return Malformed(3);
            if (n < 4) return More();
            return Whole(4u + p[3], n);
        case R::kCut:
            if (n < 3) return More();
            switch (p[2]) {
                case 65:
                case 66:
                case 97:
                case 98:
                case 103:
                case 104:
                    return Whole(4, n);
                default:
                    return Whole(3, n);
            }
        case R::kDefineChars:
            return DefineChars(p, n);
        case R::kDownloadImage:
            if (n < 4) return More();
            // With x = 2 and y = 3 the length is 4 + 48 = 52.
            return Whole(4u + p[2] * p[3] * 8u, n);
        case R::kNvImages:
            return NvImages(p, n);
        case R::kRealTimeRequest:
            return RealTimeRequest(p, n);
    }
    // Every rule above returns, so only a value outside the enumeration gets here.
    return Whole(2, n);
}

// Reads p[0] without a check, so n must be at least 1.
Measure MeasureUnknown(const uint8_t* p, size_t n) {
    switch (p[0]) {
        case ESC:
        case GS:
        case FS:
        case DLE:
        case DC2:
            return Whole(2, n);
        default:
            return Whole(1, n);
    }
}

// The pointer is to the static table itself: it stays valid and the caller must not free it.
const CommandSpec* CommandSpecs(size_t* count) {
    *count = sizeof kSpecs / sizeof kSpecs[0];
    return kSpecs;
}

}  // namespace posbench::vprinter
