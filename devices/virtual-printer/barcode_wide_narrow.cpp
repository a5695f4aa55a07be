// CODE39, ITF and CODABAR: symbologies of narrow and wide elements. A wide element is
// three narrow ones here.
#include <cstring>

#include "devices/virtual-printer/barcode.h"

namespace posbench::vprinter {
namespace {
constexpr int kWide = 3;

// Elements from bar to bar, '1' wide.
void AppendElements(std::vector<bool>& modules, const char* elements, bool startWithBar = true) {
    bool bar = startWithBar;
    for (const char* e = elements; *e; ++e) {
        modules.insert(modules.end(), *e == '1' ? kWide : 1, bar);
        bar = !bar;
    }
}

std::optional<BarcodeSymbol> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

constexpr const char* kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
// In the order of kCode39Chars. Each pattern has nine elements, five bars and four spaces, of
// which three are wide, so a character takes 15 modules.
constexpr const char* kCode39[] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000",
    "000100101", "100100100", "001100100", "100001001", "001001001", "101001000", "000011001",
    "100011000", "001011000", "000001101", "100001100", "001001100", "000011100", "100000011",
    "001000011", "101000010", "000010011", "100010010", "001010010", "000000111", "100000110",
    "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000",
    "011010000", "010000101", "110000100", "011000100", "010010100", "010101000", "010100010",
    "010001010", "000101010"};

// Five elements for each digit, two of them wide. They serve as bars or as spaces, depending on
// the place of the digit in its pair.
constexpr const char* kItf[] = {"00110", "10001", "01001", "11000", "00101",
                                "10100", "01100", "00011", "10010", "01010"};

constexpr const char* kCodabarChars = "0123456789-$:/.+ABCD";
constexpr const char* kCodabar[] = {"0000011", "0000110", "0001001", "1100000", "0010010",
                                    "1000010", "0100001", "0100100", "0110000", "1001000",
                                    "0001100", "0011000", "1000101", "1010001", "1010100",
                                    "0010101", "0011010", "0101001", "0001011", "0001110"};

// Gives -1 for a character not in the list. Zero is sorted out first because strchr would match
// the terminator and return an index past the end of the pattern table.
int IndexIn(const char* chars, char c) {
    const char* at = c == 0 ? nullptr : std::strchr(chars, c);
    return at ? static_cast<int>(at - chars) : -1;
}
}  // namespace

std::optional<BarcodeSymbol> EncodeCode39(const std::string& data, std::string* why) {
    // The printer adds the start and stop characters; data may bring its own.
    std::string body = data;
    // At most one star is taken from each end, so "AB" and "*AB*" give the same symbol. "*" and
    // "**" leave nothing and are refused.
    if (!body.empty() && body.front() == '*') body.erase(0, 1);
    if (!body.empty() && body.back() == '*') body.pop_back();
    if (body.empty()) return Refuse(why, "CODE39 takes at least one character");
    BarcodeSymbol symbol;
    const std::string whole = "*" + body + "*";
    for (size_t i = 0; i < whole.size(); ++i) {
        const int index = IndexIn(kCode39Chars, whole[i]);
        // The star is in the table for the two ends only. One left inside the body, as in "A*B",
        // would read as a stop character.
        if (index < 0 || (whole[i] == '*' && i != 0 && i + 1 != whole.size()))
            return Refuse(why, "CODE39 takes 0-9, A-Z, space and - . $ / + %");
        if (i > 0) symbol.modules.push_back(false);  // the gap between characters
        AppendElements(symbol.modules, kCode39[index]);
    }
    symbol.hri = whole;
    return symbol;
}

std::optional<BarcodeSymbol> EncodeItf(const std::string& data, std::string* why) {
    // Digits are drawn in pairs, one in the bars and one in the spaces, so an odd digit would have
    // no partner.
    if (data.empty() || data.size() % 2 != 0)
        return Refuse(why, "ITF takes an even number of digits");
    for (char c : data)
        if (c < '0' || c > '9') return Refuse(why, "ITF takes digits only");
    BarcodeSymbol symbol;
    AppendElements(symbol.modules, "0000");  // start: narrow bar, space, bar, space
    for (size_t i = 0; i < data.size(); i += 2) {
        const char* bars = kItf[data[i] - '0'];
        const char* spaces = kItf[data[i + 1] - '0'];
        char pair[11] = {};
        for (int j = 0; j < 5; ++j) {
            // "12" mixes bars 10001 and spaces 01001 into 1001000011. The pair ends with a space,
            // so the next one can start with a bar again. The eleventh byte of the array stays
            // zero and ends the string.
            pair[2 * j] = bars[j];
            pair[2 * j + 1] = spaces[j];
        }
        AppendElements(symbol.modules, pair);
    }
    AppendElements(symbol.modules, "100");  // stop: wide bar, narrow space, narrow bar
    symbol.hri = data;
    return symbol;
}

std::optional<BarcodeSymbol> EncodeCodabar(const std::string& data, std::string* why) {
    // Lower case counts as well. IndexIn also keeps a zero byte from passing as a start or stop
    // character.
    auto isStartStop = [](char c) { return IndexIn("ABCDabcd", c) >= 0; };
    if (data.size() < 2 || !isStartStop(data.front()) || !isStartStop(data.back()))
        return Refuse(why, "CODABAR starts and ends with one of A, B, C, D");
    BarcodeSymbol symbol;
    for (size_t i = 0; i < data.size(); ++i) {
        char c = data[i];
        if (c >= 'a' && c <= 'd') c = static_cast<char>(c - 'a' + 'A');
        const int index = IndexIn(kCodabarChars, c);
        const bool inner = i > 0 && i + 1 < data.size();
        // Indexes 16 to 19 are A to D, which may stand only at the ends.
        if (index < 0 || (inner && index >= 16))
            return Refuse(why, "CODABAR takes 0-9 and - $ : / . + between its ends");
        // A pattern starts and ends with a bar, so without this narrow space two neighbours would
        // run together.
        if (i > 0) symbol.modules.push_back(false);
        AppendElements(symbol.modules, kCodabar[index]);
    }
    // The text keeps the data as it came, start and stop letters and their case included.
    symbol.hri = data;
    return symbol;
}

}  // namespace posbench::vprinter
