#pragma once
// Reads an EAN-13 barcode back from a picture of it, by the symbology's own tables, to
// check what a receipt image shows. zbar reads only codes whose check digit is right,
// and the tool's test barcode sends its thirteen digits as they stand ("1234567890123",
// whose check digit would be 8), so the test reads the bars itself.
#include <array>
#include <string>
#include <vector>

#include "tests/support/screenshot_pixels.h"

namespace posbench::printer::testing {

// The seven modules of each digit, dark as '1': the odd-parity left set; the even-parity
// left set is the right set reversed, the right set the odd one inverted.
inline const std::array<std::string, 10> kEanOdd = {"0001101", "0011001", "0010011", "0111101",
                                                    "0100011", "0110001", "0101111", "0111011",
                                                    "0110111", "0001011"};
// Which of the six left digits are even-parity ('G') gives the first digit.
inline const std::array<std::string, 10> kEanFirstDigit = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL",
                                                           "LGLLGG", "LGGLLG", "LGGGLG", "LGLGLG",
                                                           "LGLGGL", "LGGLGL"};

// The 95 modules of one row as '0' and '1', or "" when the row is no EAN-13 symbol.
inline std::string EanModules(const posbench::xsession::Screenshot& picture, int y) {
    std::vector<int> runs;
    int first = -1, last = -1;
    for (int x = 0; x < picture.Width(); ++x) {
        if (picture.At(x, y).r < 128) {
            if (first < 0) first = x;
            last = x;
        }
    }
    if (first < 0) return "";
    bool dark = true;
    int length = 0;
    for (int x = first; x <= last + 1; ++x) {
        const bool here = x <= last && picture.At(x, y).r < 128;
        if (here == dark) {
            ++length;
            continue;
        }
        runs.push_back(length);
        dark = here;
        length = 1;
    }
    if (runs.size() != 59) return "";  // 30 bars and the 29 spaces between
    const double module = (last - first + 1) / 95.0;
    std::string modules;
    for (size_t i = 0; i < runs.size(); ++i) {
        const int count = static_cast<int>(runs[i] / module + 0.5);
        modules.append(static_cast<size_t>(count), i % 2 == 0 ? '1' : '0');
    }
    return modules.size() == 95 ? modules : "";
}

inline std::string EanDigits(const std::string& modules) {
    if (modules.size() != 95 || modules.substr(0, 3) != "101" || modules.substr(45, 5) != "01010" ||
        modules.substr(92) != "101")
        return "";
    std::string digits, parity;
    for (int i = 0; i < 12; ++i) {
        const std::string code = modules.substr(i < 6 ? 3 + 7 * i : 50 + 7 * (i - 6), 7);
        int found = -1;
        for (int d = 0; d < 10; ++d) {
            std::string even(kEanOdd[d].rbegin(), kEanOdd[d].rend());
            std::string right = kEanOdd[d];
            for (char& c : even) c = c == '1' ? '0' : '1';
            for (char& c : right) c = c == '1' ? '0' : '1';
            if (i < 6 && code == kEanOdd[d]) found = d, parity += 'L';
            if (i < 6 && code == even) found = d, parity += 'G';
            if (i >= 6 && code == right) found = d;
        }
        if (found < 0) return "";
        digits += static_cast<char>('0' + found);
    }
    for (int d = 0; d < 10; ++d)
        if (parity == kEanFirstDigit[d]) return static_cast<char>('0' + d) + digits;
    return "";
}

// The digits of the first row of the picture that reads as an EAN-13 symbol, or "".
inline std::string ReadEan13(const std::string& pngPath) {
    posbench::xsession::Screenshot picture;
    if (!picture.Load(pngPath)) return "";
    for (int y = 0; y < picture.Height(); ++y) {
        const std::string digits = EanDigits(EanModules(picture, y));
        if (!digits.empty()) return digits;
    }
    return "";
}

}  // namespace posbench::printer::testing
