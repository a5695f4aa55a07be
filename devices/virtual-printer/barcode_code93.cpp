// CODE93: 47 characters of nine modules, full ASCII through four shift characters,
// and two check characters.
#include <cstring>

#include "devices/virtual-printer/barcode.h"

namespace posbench::vprinter {
namespace {
// Index 43 to 46 are the shifts ($) (%) (/) (+); 47 is the start and stop character.
constexpr const char* kChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// Entry n holds the nine modules of character n, read from bit 8 down, with 1 for a bar. For
// example 0x114 draws 100010100. The order must match kChars for 0 to 42 and the index constants
// below for 43 to 47.
constexpr int kPatterns[48] = {0x114, 0x148, 0x144, 0x142, 0x128, 0x124, 0x122, 0x150, 0x112, 0x10A,
                               0x1A8, 0x1A4, 0x1A2, 0x194, 0x192, 0x18A, 0x168, 0x164, 0x162, 0x134,
                               0x11A, 0x158, 0x14C, 0x146, 0x12C, 0x116, 0x1B4, 0x1B2, 0x1AC, 0x1A6,
                               0x196, 0x19A, 0x16C, 0x166, 0x136, 0x13A, 0x12E, 0x1D4, 0x1D2, 0x1CA,
                               0x16E, 0x176, 0x1AE, 0x126, 0x1DA, 0x1D6, 0x132, 0x15E};
constexpr int kStartStop = 47;
constexpr int kShiftDollar = 43, kShiftPercent = 44, kShiftSlash = 45, kShiftPlus = 46;

// The characters that stand for one ASCII byte, as indexes into kPatterns.
bool AsciiToValues(unsigned char c, std::vector<int>& out) {
    // Works only for a character that is in kChars. For another one strchr returns null and the
    // subtraction has no meaning, so the branches below pass just letters or a character already
    // found.
    auto direct = [](char d) { return static_cast<int>(std::strchr(kChars, d) - kChars); };
    // This test must come first, so that $ % + are one character each although they also lie in
    // the range '!' to ',' below. Zero is excluded because strchr would find the terminator and
    // give index 43, which is a shift.
    if (c != 0 && std::strchr(kChars, c) != nullptr) {
        out.push_back(direct(static_cast<char>(c)));
    } else if (c == 0) {
        out.insert(out.end(), {kShiftPercent, direct('U')});
    } else if (c >= 1 && c <= 26) {
        // Carriage return, byte 13, becomes 'M' and so the pair 43, 22.
        out.insert(out.end(), {kShiftDollar, direct(static_cast<char>('A' + c - 1))});
    } else if (c >= 27 && c <= 31) {
        out.insert(out.end(), {kShiftPercent, direct(static_cast<char>('A' + c - 27))});
    } else if (c >= '!' && c <= ',') {
        out.insert(out.end(), {kShiftSlash, direct(static_cast<char>('A' + c - '!'))});
    } else if (c == ':') {
        out.insert(out.end(), {kShiftSlash, direct('Z')});
    } else if (c >= ';' && c <= '?') {
        out.insert(out.end(), {kShiftPercent, direct(static_cast<char>('F' + c - ';'))});
    } else if (c == '@') {
        out.insert(out.end(), {kShiftPercent, direct('V')});
    } else if (c >= '[' && c <= '_') {
        out.insert(out.end(), {kShiftPercent, direct(static_cast<char>('K' + c - '['))});
    } else if (c == '`') {
        out.insert(out.end(), {kShiftPercent, direct('W')});
    } else if (c >= 'a' && c <= 'z') {
        out.insert(out.end(), {kShiftPlus, direct(static_cast<char>('A' + c - 'a'))});
    } else if (c >= '{' && c <= 0x7F) {
        out.insert(out.end(), {kShiftPercent, direct(static_cast<char>('P' + c - '{'))});
    } else {
        return false;
    }
    return true;
}

// Weighted sum modulo 47. The weights run 1, 2, 3 from the last value towards the first and start
// again at 1 after maxWeight.
int CheckValue(const std::vector<int>& values, int maxWeight) {
    int sum = 0, weight = 1;
    for (auto v = values.rbegin(); v != values.rend(); ++v) {
        sum += *v * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % 47;
}

void AppendPatternBits(std::vector<bool>& modules, int pattern) {
    for (int bit = 8; bit >= 0; --bit) modules.push_back((pattern >> bit) & 1);
}
}  // namespace

std::optional<BarcodeSymbol> EncodeCode93(const std::string& data, std::string* why) {
    std::vector<int> values;
    for (unsigned char c : data) {
        if (!AsciiToValues(c, values)) {
            if (why) *why = "CODE93 takes ASCII characters only";
            return std::nullopt;
        }
    }
    if (values.empty()) {
        if (why) *why = "CODE93 takes at least one character";
        return std::nullopt;
    }
    // The order matters, since the second check value also covers the first. For "A" the values
    // are {10}: the first check is 10 * 1 = 10, the second 10 * 1 + 10 * 2 = 30.
    values.push_back(CheckValue(values, 20));
    values.push_back(CheckValue(values, 15));
    BarcodeSymbol symbol;
    AppendPatternBits(symbol.modules, kPatterns[kStartStop]);
    // Every character is nine modules, so "A" takes start, A, two checks and stop, which is 45
    // modules, and 46 with the termination bar.
    for (int v : values) AppendPatternBits(symbol.modules, kPatterns[v]);
    AppendPatternBits(symbol.modules, kPatterns[kStartStop]);
    symbol.modules.push_back(true);  // termination bar
    // The text has one character for each byte of data, with control bytes shown as spaces. Shifts
    // and check characters are left out.
    for (unsigned char c : data) symbol.hri += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : ' ';
    return symbol;
}

}  // namespace posbench::vprinter
