#include "devices/virtual-printer/ean13.h"

namespace posbench::vprinter {
namespace {
// Left-half codes with odd parity (set A); set B is the mirror of the right code,
// the right-half code is the complement of set A.
constexpr const char* kSetA[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                 "0110001", "0101111", "0111011", "0110111", "0001011"};
// For the first digit: which of the six left digits use set B ('B') instead of A.
constexpr const char* kParity[] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                   "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

}  // namespace

bool AllDigits(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

const char* EanSetA(char digit) {
    return kSetA[(digit - '0') % 10];
}

char Ean13CheckDigit(const std::string& twelveDigits) {
    int sum = 0;
    for (size_t i = 0; i < 12 && i < twelveDigits.size(); ++i)
        sum += (twelveDigits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::optional<std::string> Ean13Digits(const std::string& data) {
    if (!AllDigits(data)) return std::nullopt;
    if (data.size() == 12) return data + Ean13CheckDigit(data);
    if (data.size() == 13) return data;
    return std::nullopt;
}

Ean13Modules EncodeEan13(const std::string& digits) {
    Ean13Modules modules{};
    size_t at = 0;
    auto put = [&](const char* pattern) {
        for (const char* c = pattern; *c; ++c) modules[at++] = (*c == '1');
    };
    auto code = EanSetA;
    const char* parity = kParity[(digits[0] - '0') % 10];
    put("101");
    for (int i = 1; i <= 6; ++i) {
        const char* a = code(digits[static_cast<size_t>(i)]);
        if (parity[i - 1] == 'A') {
            put(a);
        } else {
            // Set B: the set A code complemented and reversed.
            char b[8] = {};
            for (int j = 0; j < 7; ++j) b[j] = a[6 - j] == '1' ? '0' : '1';
            put(b);
        }
    }
    put("01010");
    for (int i = 7; i <= 12; ++i) {
        const char* a = code(digits[static_cast<size_t>(i)]);
        char c[8] = {};
        for (int j = 0; j < 7; ++j) c[j] = a[j] == '1' ? '0' : '1';
        put(c);
    }
    put("101");
    return modules;
}

}  // namespace posbench::vprinter
