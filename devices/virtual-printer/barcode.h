#pragma once
// One-dimensional barcodes as GS k prints them: the modules (narrow units, true is a
// bar) and the human-readable text, for each symbology the printer knows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace posbench::vprinter {

enum class Symbology { kUpcA, kUpcE, kEan13, kEan8, kCode39, kItf, kCodabar, kCode93, kCode128 };

struct BarcodeSymbol {
    std::vector<bool> modules;
    std::string hri;         // the text printed above or below
    bool eanDigits = false;  // EAN-13 digits: the first before the bars, six under each half
};

// The symbology of GS k's m, in either form (0 to 6, 65 to 73); nothing for others.
std::optional<Symbology> SymbologyOf(uint8_t m);
const char* SymbologyName(Symbology symbology);

// The symbol for the data of GS k; nothing, with the reason, when the printer would
// refuse the data.
std::optional<BarcodeSymbol> EncodeBarcode(Symbology symbology, const std::string& data,
                                           std::string* why);

// Per symbology (barcode_ean_upc.cpp, barcode_wide_narrow.cpp, barcode_code93.cpp,
// barcode_code128.cpp).
std::optional<BarcodeSymbol> EncodeUpcA(const std::string& data, std::string* why);
std::optional<BarcodeSymbol> EncodeUpcE(const std::string& data, std::string* why);
std::optional<BarcodeSymbol> EncodeEan13Symbol(const std::string& data, std::string* why);
std::optional<BarcodeSymbol> EncodeEan8(const std::string& data, std::string* why);
std::optional<BarcodeSymbol> EncodeCode39(const std::string& data, std::string* why);
std::optional<BarcodeSymbol> EncodeItf(const std::string& data, std::string* why);
std::optional<BarcodeSymbol> EncodeCodabar(const std::string& data, std::string* why);
std::optional<BarcodeSymbol> EncodeCode93(const std::string& data, std::string* why);
std::optional<BarcodeSymbol> EncodeCode128(const std::string& data, std::string* why);

// Appends bars and spaces of the given widths in modules, starting with a bar.
void AppendRuns(std::vector<bool>& modules, const std::vector<int>& widths);
// Appends a pattern of '1' (bar) and '0' (space) modules.
void AppendPattern(std::vector<bool>& modules, const char* pattern);

}  // namespace posbench::vprinter
