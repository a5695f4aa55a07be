// CODE128 as GS k 73 takes it: the data names its code sets ("{A", "{B", "{C"), with
// "{1" to "{4" for FNC1 to FNC4, "{S" for a one-character shift and "{{" for '{'.
#include "devices/virtual-printer/barcode.h"

namespace posbench::vprinter {
namespace {
// Bar and space widths of the 106 symbol values; the stop pattern has seven.
constexpr uint8_t kPatterns[106][6] = {
    {2, 1, 2, 2, 2, 2}, {2, 2, 2, 1, 2, 2}, {2, 2, 2, 2, 2, 1}, {1, 2, 1, 2, 2, 3},
    {1, 2, 1, 3, 2, 2}, {1, 3, 1, 2, 2, 2}, {1, 2, 2, 2, 1, 3}, {1, 2, 2, 3, 1, 2},
    {1, 3, 2, 2, 1, 2}, {2, 2, 1, 2, 1, 3}, {2, 2, 1, 3, 1, 2}, {2, 3, 1, 2, 1, 2},
    {1, 1, 2, 2, 3, 2}, {1, 2, 2, 1, 3, 2}, {1, 2, 2, 2, 3, 1}, {1, 1, 3, 2, 2, 2},
    {1, 2, 3, 1, 2, 2}, {1, 2, 3, 2, 2, 1}, {2, 2, 3, 2, 1, 1}, {2, 2, 1, 1, 3, 2},
    {2, 2, 1, 2, 3, 1}, {2, 1, 3, 2, 1, 2}, {2, 2, 3, 1, 1, 2}, {3, 1, 2, 1, 3, 1},
    {3, 1, 1, 2, 2, 2}, {3, 2, 1, 1, 2, 2}, {3, 2, 1, 2, 2, 1}, {3, 1, 2, 2, 1, 2},
    {3, 2, 2, 1, 1, 2}, {3, 2, 2, 2, 1, 1}, {2, 1, 2, 1, 2, 3}, {2, 1, 2, 3, 2, 1},
    {2, 3, 2, 1, 2, 1}, {1, 1, 1, 3, 2, 3}, {1, 3, 1, 1, 2, 3}, {1, 3, 1, 3, 2, 1},
    {1, 1, 2, 3, 1, 3}, {1, 3, 2, 1, 1, 3}, {1, 3, 2, 3, 1, 1}, {2, 1, 1, 3, 1, 3},
    {2, 3, 1, 1, 1, 3}, {2, 3, 1, 3, 1, 1}, {1, 1, 2, 1, 3, 3}, {1, 1, 2, 3, 3, 1},
    {1, 3, 2, 1, 3, 1}, {1, 1, 3, 1, 2, 3}, {1, 1, 3, 3, 2, 1}, {1, 3, 3, 1, 2, 1},
    {3, 1, 3, 1, 2, 1}, {2, 1, 1, 3, 3, 1}, {2, 3, 1, 1, 3, 1}, {2, 1, 3, 1, 1, 3},
    {2, 1, 3, 3, 1, 1}, {2, 1, 3, 1, 3, 1}, {3, 1, 1, 1, 2, 3}, {3, 1, 1, 3, 2, 1},
    {3, 3, 1, 1, 2, 1}, {3, 1, 2, 1, 1, 3}, {3, 1, 2, 3, 1, 1}, {3, 3, 2, 1, 1, 1},
    {3, 1, 4, 1, 1, 1}, {2, 2, 1, 4, 1, 1}, {4, 3, 1, 1, 1, 1}, {1, 1, 1, 2, 2, 4},
    {1, 1, 1, 4, 2, 2}, {1, 2, 1, 1, 2, 4}, {1, 2, 1, 4, 2, 1}, {1, 4, 1, 1, 2, 2},
    {1, 4, 1, 2, 2, 1}, {1, 1, 2, 2, 1, 4}, {1, 1, 2, 4, 1, 2}, {1, 2, 2, 1, 1, 4},
    {1, 2, 2, 4, 1, 1}, {1, 4, 2, 1, 1, 2}, {1, 4, 2, 2, 1, 1}, {2, 4, 1, 2, 1, 1},
    {2, 2, 1, 1, 1, 4}, {4, 1, 3, 1, 1, 1}, {2, 4, 1, 1, 1, 2}, {1, 3, 4, 1, 1, 1},
    {1, 1, 1, 2, 4, 2}, {1, 2, 1, 1, 4, 2}, {1, 2, 1, 2, 4, 1}, {1, 1, 4, 2, 1, 2},
    {1, 2, 4, 1, 1, 2}, {1, 2, 4, 2, 1, 1}, {4, 1, 1, 2, 1, 2}, {4, 2, 1, 1, 1, 2},
    {4, 2, 1, 2, 1, 1}, {2, 1, 2, 1, 4, 1}, {2, 1, 4, 1, 2, 1}, {4, 1, 2, 1, 2, 1},
    {1, 1, 1, 1, 4, 3}, {1, 1, 1, 3, 4, 1}, {1, 3, 1, 1, 4, 1}, {1, 1, 4, 1, 1, 3},
    {1, 1, 4, 3, 1, 1}, {4, 1, 1, 1, 1, 3}, {4, 1, 1, 3, 1, 1}, {1, 1, 3, 1, 4, 1},
    {1, 1, 4, 1, 3, 1}, {3, 1, 1, 1, 4, 1}, {4, 1, 1, 1, 3, 1}, {2, 1, 1, 4, 1, 2},
    {2, 1, 1, 2, 1, 4}, {2, 1, 1, 2, 3, 2}};
constexpr int kStartA = 103, kStartB = 104, kStartC = 105;
// These values depend on the set in force: in set C, 98 and 99 are digit pairs, so the shift and
// the switch to C are sent only from A or B.
constexpr int kCodeA = 101, kCodeB = 100, kCodeC = 99, kShift = 98;

enum class Set { kNone, kA, kB, kC };

// Lets a caller give the reason and leave in one statement; why may be null.
std::optional<BarcodeSymbol> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// The value of a data character in code set A or B; -1 when the set lacks it.
int ValueIn(Set set, unsigned char c) {
    // Sets A and B agree on this range: 'A' (0x41) is 33 in both. Set C is not turned away here,
    // so callers must deal with it first.
    if (c >= 0x20 && c <= 0x5F) return c - 0x20;
    // Values 64 to 95 are where the sets differ: 77 is carriage return in A (13 + 64) but 'm' in B
    // (0x6D - 0x20).
    if (set == Set::kA && c < 0x20) return c + 64;
    if (set == Set::kB && c >= 0x60 && c <= 0x7F) return c - 0x20;
    return -1;
}

// FNC1 to FNC4 in a code set.
int FunctionValue(Set set, char n) {
    switch (n) {
        case '1':
            return 102;
        case '2':
            return 97;
        case '3':
            return 96;
        default:
            // FNC4 shares its number with the switch to the set already in force, which is why
            // that switch must never be sent as such.
            return set == Set::kA ? 101 : 100;
    }
}
}  // namespace

std::optional<BarcodeSymbol> EncodeCode128(const std::string& data, std::string* why) {
    // This check guarantees that the first pass of the loop names a set, so values[0] is a start
    // symbol and no character is looked up without a set.
    if (data.size() < 2 || data[0] != '{' || (data[1] != 'A' && data[1] != 'B' && data[1] != 'C'))
        return Refuse(why, "CODE128 data starts with {A, {B or {C");
    std::vector<int> values;
    std::string hri;
    Set set = Set::kNone;
    for (size_t i = 0; i < data.size();) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        // A '{' followed by anything but another '{' is a command; "{{" and a lone '{' at the end
        // fall through to the code below.
        if (c == '{' && i + 1 < data.size() && data[i + 1] != '{') {
            const char what = data[i + 1];
            i += 2;
            const Set named = what == 'A'   ? Set::kA
                              : what == 'B' ? Set::kB
                              : what == 'C' ? Set::kC
                                            : Set::kNone;
            if (named != Set::kNone) {
                // The first set named gives the start symbol and a later change gives a switch
                // symbol. Naming the current set again adds nothing, as its switch value would
                // read as FNC4 in A or B and as the pair 99 in C.
                if (set == Set::kNone)
                    values.push_back(named == Set::kA   ? kStartA
                                     : named == Set::kB ? kStartB
                                                        : kStartC);
                else if (named != set)
                    values.push_back(named == Set::kA   ? kCodeA
                                     : named == Set::kB ? kCodeB
                                                        : kCodeC);
                set = named;
            } else if (what >= '1' && what <= '4') {
                // In set C, 96 and 97 would read as digit pairs and 100 as a switch to set B; only
                // FNC1, 102, means the same in all three sets.
                if (set == Set::kC && what != '1') return Refuse(why, "code set C has FNC1 only");
                values.push_back(FunctionValue(set, what));
            } else if (what == 'S' && set != Set::kC && i < data.size()) {
                // The shift borrows the other set for one character and leaves set as it is, so
                // the next character is looked up in the old one again.
                const Set other = set == Set::kA ? Set::kB : Set::kA;
                const int v = ValueIn(other, static_cast<unsigned char>(data[i]));
                if (v < 0) return Refuse(why, "CODE128 shift to a character neither set has");
                values.insert(values.end(), {kShift, v});
                hri += data[i++];
            } else {
                return Refuse(why, "CODE128 takes {A {B {C {S {1 {2 {3 {4 and {{ after {");
            }
            continue;
        }
        // The increment steps onto the second '{', which is then encoded as ordinary data: 91 in
        // set B, refused in A and C.
        if (c == '{' && ++i == data.size())  // "{{" is one '{'; a last lone '{' is not
            return Refuse(why, "CODE128 takes {A {B {C {S {1 {2 {3 {4 and {{ after {");
        if (set == Set::kC) {
            auto digit = [](char d) { return d >= '0' && d <= '9'; };
            // Pairs must be whole within one stretch of set C: "{C1234" gives 12 and 34, while
            // "{C123" is refused at the 3.
            if (i + 1 >= data.size() || !digit(data[i]) || !digit(data[i + 1]))
                return Refuse(why, "code set C takes pairs of digits");
            values.push_back((data[i] - '0') * 10 + (data[i + 1] - '0'));
            hri += data.substr(i, 2);
            i += 2;
            continue;
        }
        const int v = ValueIn(set, static_cast<unsigned char>(data[i]));
        if (v < 0) return Refuse(why, "this character is not in the CODE128 code set");
        values.push_back(v);
        // Control characters and DEL are encoded but shown as a space, so that the text holds only
        // printable characters here.
        hri += (data[i] >= 0x20 && data[i] < 0x7F) ? data[i] : ' ';
        ++i;
    }
    // The start symbol counts once and each later value is weighted by its position, from 1. For
    // "{BAB" the values are 104, 33 and 34: 104 + 33 + 2 * 34 = 205, and 205 % 103 = 102 is the
    // check symbol.
    int sum = values[0];
    for (size_t i = 1; i < values.size(); ++i) sum += values[i] * static_cast<int>(i);
    values.push_back(sum % 103);
    BarcodeSymbol symbol;
    // The check symbol is already in values, so it is drawn last. No value exceeds 105, which
    // keeps the index inside the table. Each row has six widths and so ends with a space, letting
    // the next call start with a bar.
    for (int v : values)
        AppendRuns(symbol.modules, std::vector<int>(kPatterns[v], kPatterns[v] + 6));
    // The stop pattern's seventh width is the bar that closes the symbol. At 11 modules a value
    // and 13 here, "{BA" takes 3 * 11 + 13 = 46 modules; no blank margin is included.
    AppendRuns(symbol.modules, {2, 3, 3, 1, 1, 1, 2});
    symbol.hri = hri;
    return symbol;
}

}  // namespace posbench::vprinter
