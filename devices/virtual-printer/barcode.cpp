/*
 * Maps the printer's barcode numbers to symbologies, hands the data to the encoder of the chosen
 * one, and gives those encoders two ways to append modules: by run widths or by a pattern of
 * digits. An encoder's refusal and its reason pass through unchanged.
 */
#include "devices/virtual-printer/barcode.h"

namespace posbench::vprinter {

std::optional<Symbology> SymbologyOf(uint8_t m) {
    // The low form moves up by 65 to share one path: 4 becomes 69, and 69 - 65 gives 4, kCode39.
    // The cast below relies on the enum's order.
    if (m <= 6) m = static_cast<uint8_t>(m + 65);
    if (m < 65 || m > 73) return std::nullopt;
    return static_cast<Symbology>(m - 65);
}

const char* SymbologyName(Symbology symbology) {
    // Indexed by the enum's value, so both lists must keep the same order.
    static const char* const names[] = {"UPC-A", "UPC-E",   "EAN-13", "EAN-8",  "CODE39",
                                        "ITF",   "CODABAR", "CODE93", "CODE128"};
    return names[static_cast<int>(symbology)];
}

std::optional<BarcodeSymbol> EncodeBarcode(Symbology symbology, const std::string& data,
                                           std::string* why) {
    switch (symbology) {
        case Symbology::kUpcA:
            return EncodeUpcA(data, why);
        case Symbology::kUpcE:
            return EncodeUpcE(data, why);
        case Symbology::kEan13:
            return EncodeEan13Symbol(data, why);
        case Symbology::kEan8:
            return EncodeEan8(data, why);
        case Symbology::kCode39:
            return EncodeCode39(data, why);
        case Symbology::kItf:
            return EncodeItf(data, why);
        case Symbology::kCodabar:
            return EncodeCodabar(data, why);
        case Symbology::kCode93:
            return EncodeCode93(data, why);
        case Symbology::kCode128:
            return EncodeCode128(data, why);
    }
    return std::nullopt;
}

void AppendRuns(std::vector<bool>& modules, const std::vector<int>& widths) {
    bool bar = true;
    for (int width : widths) {
        // A width of 0 adds no module but still switches the colour; a negative one would become a
        // huge count.
        modules.insert(modules.end(), static_cast<size_t>(width), bar);
        bar = !bar;
    }
}

void AppendPattern(std::vector<bool>& modules, const char* pattern) {
    for (const char* c = pattern; *c; ++c) modules.push_back(*c == '1');
}

}  // namespace posbench::vprinter
