#pragma once
// EAN-13 symbols: the 95 modules from the thirteen digits.
#include <array>
#include <optional>
#include <string>

namespace posbench::vprinter {

using Ean13Modules = std::array<bool, 95>;  // true is a dark module

// Whether text is one or more digits.
bool AllDigits(const std::string& text);

// The seven modules of a digit in the odd-parity left-half set A ("0001101" for 0); set B
// is its complement reversed, the right-half set C its complement.
const char* EanSetA(char digit);

// The check digit of the first twelve digits.
char Ean13CheckDigit(const std::string& twelveDigits);

// The thirteen digits to print for barcode data: twelve digits get their check digit
// added, thirteen are taken as they stand. Anything else is not an EAN-13.
std::optional<std::string> Ean13Digits(const std::string& data);

// Start guard, six left digits in the parity pattern the first digit gives, centre
// guard, six right digits, end guard.
Ean13Modules EncodeEan13(const std::string& thirteenDigits);

}  // namespace posbench::vprinter
