// UPC-A, UPC-E, EAN-13 and EAN-8: digits only, with their check digit added when the
// data leaves it out.
#include "devices/virtual-printer/barcode.h"
#include "devices/virtual-printer/ean13.h"

namespace posbench::vprinter {
namespace {
// UPC-E with number system 0: which of the six digits use even parity (set B), by the
// check digit. Number system 1 uses the opposite.
constexpr const char* kUpcEParity[] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                       "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};

// Set B is set A read backwards with bars and spaces swapped. For example 0001101 becomes 0100111.
// The argument must hold at least seven characters.
std::string SetB(const char* a) {
    std::string b(7, '0');
    for (int j = 0; j < 7; ++j) b[static_cast<size_t>(j)] = a[6 - j] == '1' ? '0' : '1';
    return b;
}

// Set C is set A with bars and spaces swapped, so 0001101 becomes 1110010. It starts with a bar
// where set A starts with a space.
std::string SetC(const char* a) {
    std::string c(7, '0');
    for (int j = 0; j < 7; ++j) c[static_cast<size_t>(j)] = a[j] == '1' ? '0' : '1';
    return c;
}

std::optional<BarcodeSymbol> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// The UPC-A digits (eleven) that a UPC-E number system and six digits stand for.
std::string ExpandUpcE(char system, const std::string& six) {
    const std::string d = six;
    std::string m;
    // The last digit tells where the zeros were dropped. With 123453 the result is 123, five zeros
    // and 45. With 123456 it is 12345, four zeros and 6. Each case yields ten digits, and the
    // number system in front makes eleven.
    switch (d[5]) {
        case '0':
        case '1':
        case '2':
            m = d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3);
            break;
        case '3':
            m = d.substr(0, 3) + "00000" + d.substr(3, 2);
            break;
        case '4':
            m = d.substr(0, 4) + "00000" + d[4];
            break;
        default:
            m = d.substr(0, 5) + "0000" + d[5];
    }
    return system + m;
}

// The six UPC-E digits of an eleven-digit UPC-A number, when it can be shortened.
std::optional<std::string> CompressUpcA(const std::string& a) {
    // Undoes ExpandUpcE, so the rules here and the cases there must stay in step. Maker 12000 with
    // item 00345 gives 123450, and maker 12345 with item 00006 gives 123456. The rules are tried
    // in order, so a number that fits several gets the first form.
    const std::string maker = a.substr(1, 5), item = a.substr(6, 5);
    if (maker.substr(3) == "00" && maker[2] <= '2' && item.substr(0, 2) == "00")
        return maker.substr(0, 2) + item.substr(2) + maker[2];
    if (maker.substr(3) == "00" && item.substr(0, 3) == "000")
        return maker.substr(0, 3) + item.substr(3) + "3";
    if (maker[4] == '0' && item.substr(0, 4) == "0000") return maker.substr(0, 4) + item[4] + "4";
    if (item.substr(0, 4) == "0000" && item[4] >= '5') return maker + item[4];
    return std::nullopt;
}
}  // namespace

std::optional<BarcodeSymbol> EncodeEan13Symbol(const std::string& data, std::string* why) {
    const auto digits = Ean13Digits(data);
    if (!digits) return Refuse(why, "EAN-13 takes 12 or 13 digits");
    BarcodeSymbol symbol;
    const Ean13Modules modules = EncodeEan13(*digits);
    symbol.modules.assign(modules.begin(), modules.end());
    symbol.hri = *digits;
    symbol.eanDigits = true;
    return symbol;
}

std::optional<BarcodeSymbol> EncodeUpcA(const std::string& data, std::string* why) {
    if (!AllDigits(data) || (data.size() != 11 && data.size() != 12))
        return Refuse(why, "UPC-A takes 11 or 12 digits");
    // A UPC-A number is an EAN-13 number with a leading 0, so the bars are the same. The length
    // test above leaves 12 or 13 digits for this call, and the result is used without a test.
    auto symbol = EncodeEan13Symbol("0" + data, why);
    symbol->hri = symbol->hri.substr(1);
    symbol->eanDigits = false;
    return symbol;
}

std::optional<BarcodeSymbol> EncodeEan8(const std::string& data, std::string* why) {
    if (!AllDigits(data) || (data.size() != 7 && data.size() != 8))
        return Refuse(why, "EAN-8 takes 7 or 8 digits");
    std::string digits = data.substr(0, 7);
    int sum = 0;
    // Weights run 3, 1, 3 from the left. 1234567 sums to 60, and the outer % 10 turns the
    // resulting 10 into check digit 0.
    for (size_t i = 0; i < 7; ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 3 : 1);
    digits += static_cast<char>('0' + (10 - sum % 10) % 10);
    // A check digit that came with the data is drawn as it came, in place of the computed one.
    if (data.size() == 8) digits[7] = data[7];
    BarcodeSymbol symbol;
    AppendPattern(symbol.modules, "101");
    for (size_t i = 0; i < 4; ++i) AppendPattern(symbol.modules, EanSetA(digits[i]));
    AppendPattern(symbol.modules, "01010");
    // The right half uses set C, the left half set A. With the guards this makes 3 + 28 + 5 + 28 +
    // 3 = 67 modules.
    for (size_t i = 4; i < 8; ++i) AppendPattern(symbol.modules, SetC(EanSetA(digits[i])).c_str());
    AppendPattern(symbol.modules, "101");
    symbol.hri = digits;
    return symbol;
}

std::optional<BarcodeSymbol> EncodeUpcE(const std::string& data, std::string* why) {
    if (!AllDigits(data)) return Refuse(why, "UPC-E takes digits only");
    char system = '0';
    std::string six;
    if (data.size() == 6) {
        six = data;
    } else if (data.size() == 7 || data.size() == 8) {
        system = data[0];
        six = data.substr(1, 6);
    } else if (data.size() == 11 || data.size() == 12) {
        system = data[0];
        // Only the first eleven digits are looked at, as the check digit is computed again below.
        const auto compressed = CompressUpcA(data.substr(0, 11));
        if (!compressed) return Refuse(why, "this UPC-A number has no UPC-E form");
        six = *compressed;
    } else {
        return Refuse(why, "UPC-E takes 6, 7, 8, 11 or 12 digits");
    }
    if (system != '0' && system != '1') return Refuse(why, "UPC-E number system is 0 or 1");
    // The check digit is that of the full UPC-A number, with a 0 in front to make the twelve
    // digits of EAN-13. System 0 with 123456 expands to 01234500006, whose check digit is 5.
    const char check = Ean13CheckDigit("0" + ExpandUpcE(system, six));
    BarcodeSymbol symbol;
    AppendPattern(symbol.modules, "101");
    const char* parity = kUpcEParity[check - '0'];
    for (size_t i = 0; i < 6; ++i) {
        // The check digit has no bars of its own and is carried by the choice of sets. Check digit
        // 5 picks BAABBA for system 0, and system 1 swaps A and B to give ABBAAB.
        const bool even = (parity[i] == 'B') == (system == '0');
        const char* a = EanSetA(six[i]);
        AppendPattern(symbol.modules, even ? SetB(a).c_str() : a);
    }
    AppendPattern(symbol.modules, "010101");
    symbol.hri = std::string(1, system) + six + check;
    return symbol;
}

}  // namespace posbench::vprinter
