/*
 * Carries out the symbol functions of the printer and words them for the log. Split takes the two
 * code bytes off a command for both public functions. Apply changes the stored settings and data,
 * and on a QR print hands them to DrawQr, so size, level and data must arrive before the print
 * that uses them. DescribeSymbolCommand looks at the command alone and never at that state.
 */
#include "devices/virtual-printer/two_d_symbol.h"

#include <qrencode.h>

namespace posbench::vprinter {
namespace {
constexpr uint8_t kQr = 49, kPdf417 = 48;

struct Parts {
    uint8_t cn = 0, fn = 0;
    std::string args;  // after fn
};

// Both code bytes must be there, but the arguments may be empty, so callers check args before
// indexing it.
std::optional<Parts> Split(const Command& c) {
    if (c.data.size() < 2) return std::nullopt;
    Parts parts;
    parts.cn = static_cast<uint8_t>(c.data[0]);
    parts.fn = static_cast<uint8_t>(c.data[1]);
    parts.args = c.data.substr(2);
    return parts;
}

// An empty bitmap, width 0, is the sign that encoding failed; Apply turns it into a note. A level
// other than M, Q or H is drawn as L.
Bitmap DrawQr(const std::string& data, char level, int moduleDots) {
    Bitmap bitmap;
    const QRecLevel ec = level == 'M'   ? QR_ECLEVEL_M
                         : level == 'Q' ? QR_ECLEVEL_Q
                         : level == 'H' ? QR_ECLEVEL_H
                                        : QR_ECLEVEL_L;
    // The length is passed along, so zero bytes in the data are encoded too. Version 0 lets
    // libqrencode pick the smallest symbol that holds the data.
    QRcode* code = QRcode_encodeData(static_cast<int>(data.size()),
                                     reinterpret_cast<const unsigned char*>(data.data()), 0, ec);
    if (code == nullptr) return bitmap;
    bitmap.width = bitmap.height = code->width * moduleDots;
    bitmap.dots.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 0);
    // Each module becomes a square of moduleDots by moduleDots. A code 21 modules wide at 3 dots
    // gives 63 by 63 dots, and the dot at x 7, y 4 comes from column 2, row 1, which is index 23.
    // Only the lowest bit of a module byte is its colour; libqrencode uses the others for flags.
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            bitmap.dots[static_cast<size_t>(y) * bitmap.width + x] =
                code->data[(y / moduleDots) * code->width + x / moduleDots] & 1;
    QRcode_free(code);
    return bitmap;
}
}  // namespace

std::optional<Bitmap> TwoDSymbols::Apply(const Command& command, std::string* note) {
    const auto parts = Split(command);
    if (!parts) return std::nullopt;
    // A missing argument reads as 0, which is outside both ranges checked below, so such a command
    // leaves the size and level as they were.
    const uint8_t n = parts->args.empty() ? 0 : static_cast<uint8_t>(parts->args[0]);
    if (parts->cn == kQr) {
        switch (parts->fn) {
            case 67:  // module size
                if (n >= 1 && n <= 16) m_qrModuleDots = n;
                break;
            case 69:  // error correction level
                // The range check keeps the index inside the four letters: 48 gives L and 50 gives
                // Q.
                if (n >= 48 && n <= 51) m_qrLevel = "LMQH"[n - 48];
                break;
            case 80:  // store (the first argument byte is m = 48)
                // New data replaces the old, and a store with nothing after m empties it, so a
                // print that follows reports no data.
                m_qrData = parts->args.size() > 1 ? parts->args.substr(1) : std::string();
                break;
            case 81: {
                if (m_qrData.empty()) {
                    if (note) *note = "no QR code data stored";
                    return std::nullopt;
                }
                // Printing leaves the data and settings in place, so a second print command draws
                // the same symbol again.
                Bitmap bitmap = DrawQr(m_qrData, m_qrLevel, m_qrModuleDots);
                if (bitmap.width == 0) {
                    if (note) *note = "the stored data does not fit a QR code";
                    return std::nullopt;
                }
                return bitmap;
            }
            default:
                break;
        }
    } else if (parts->cn == kPdf417) {
        if (parts->fn == 80) m_pdf417Data = parts->args.size() > 1 ? parts->args.substr(1) : "";
        if (parts->fn == 81 && note) *note = "PDF417 is not drawn by this printer";
    }
    return std::nullopt;
}

std::string DescribeSymbolCommand(const Command& command) {
    const auto parts = Split(command);
    if (!parts) return "symbol function without its code";
    const std::string kind = parts->cn == kQr       ? "QR code"
                             : parts->cn == kPdf417 ? "PDF417"
                                                    : "symbol " + std::to_string(parts->cn);
    // Here -1 marks a missing argument, so the log can tell it from a real 0. Values are shown as
    // received, even those Apply ignores, such as a module size of 20.
    const int n = parts->args.empty() ? -1 : static_cast<uint8_t>(parts->args[0]);
    const std::string arg = std::to_string(n);
    switch (parts->fn) {
        case 65:
            return kind + ": model / columns " + arg;
        case 66:
            return kind + ": rows " + arg;
        case 67:
            return kind + ": module size " + arg;
        case 68:
            return kind + ": module height " + arg;
        case 69:
            return kind + ": error correction " + arg;
        case 70:
            return kind + ": options " + arg;
        case 80:
            // The byte m is not counted: 23 argument bytes are logged as 22. The test for empty
            // arguments keeps the unsigned subtraction from wrapping round.
            return kind + ": store " +
                   std::to_string(parts->args.empty() ? 0 : parts->args.size() - 1) + " bytes";
        case 81:
            return kind + (parts->cn == kPdf417 ? ": print (not drawn by this printer)"
                                                : ": print the stored symbol");
        case 82:
            return kind + ": transmit size (not answered)";
        default:
            return kind + ": function " + std::to_string(parts->fn);
    }
}

}  // namespace posbench::vprinter
