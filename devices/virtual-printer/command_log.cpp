#include "devices/virtual-printer/command_log.h"

#include <cstdio>

#include "devices/virtual-printer/ean13.h"

namespace posbench::vprinter {
namespace {
// Text runs show this many bytes in hex, then "..".
constexpr size_t kTextHexBytes = 8;

std::string Hex(const std::vector<uint8_t>& bytes, size_t limit) {
    std::string out;
    char byte[4];
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", bytes[i]);
        out += byte;
    }
    if (bytes.size() > limit) out += " ..";
    return out;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    char escape[8];
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out + "\"";
}

const char* OnOff(uint8_t n) {
    return (n & 1) ? "on" : "off";
}

const char* BarcodeSystemName(uint8_t m) {
    static const char* const names[] = {"UPC-A", "UPC-E",   "EAN-13", "EAN-8",  "CODE39",
                                        "ITF",   "CODABAR", "CODE93", "CODE128"};
    const uint8_t index = m >= 65 ? static_cast<uint8_t>(m - 65) : m;
    return index < 9 ? names[index] : "unknown system";
}

const char* HriName(uint8_t n) {
    switch (n) {
        case 0:
        case '0':
            return "none";
        case 1:
        case '1':
            return "above";
        case 2:
        case '2':
            return "below";
        case 3:
        case '3':
            return "above and below";
        default:
            return "out of range";
    }
}

// The name of an unknown command: its leading control byte, then its second byte.
std::string UnknownMnemonic(const std::vector<uint8_t>& bytes) {
    static const char* const names[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                        "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                        "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    if (bytes.empty()) return "?";
    std::string text;
    if (bytes[0] < 0x20) {
        text = names[bytes[0]];
    } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", bytes[0]);
        text = hex;
    }
    if (bytes.size() >= 2) {
        if (bytes[1] > 0x20 && bytes[1] < 0x7F)
            text += std::string(" ") + static_cast<char>(bytes[1]);
        else
            text += " " + std::to_string(bytes[1]);
    }
    return text;
}

std::string Mnemonic(const Command& c) {
    const std::string n = std::to_string(c.parameter);
    switch (c.kind) {
        case CommandKind::kText:
            return "TEXT";
        case CommandKind::kLineFeed:
            return "LF";
        case CommandKind::kCarriageReturn:
            return "CR";
        case CommandKind::kInitialize:
            return "ESC @";
        case CommandKind::kPrintMode:
            return "ESC ! " + n;
        case CommandKind::kEmphasis:
            return "ESC E " + n;
        case CommandKind::kDoubleStrike:
            return "ESC G " + n;
        case CommandKind::kFeedLines:
            return "ESC d " + n;
        case CommandKind::kCut:
            return c.bytes.size() == 4 ? "GS V " + n + " " + std::to_string(c.bytes[3])
                                       : "GS V " + n;
        case CommandKind::kHriPosition:
            return "GS H " + n;
        case CommandKind::kBarcodeHeight:
            return "GS h " + n;
        case CommandKind::kBarcodeWidth:
            return "GS w " + n;
        case CommandKind::kBarcode:
            return "GS k " + n;
        case CommandKind::kPrinterSpecific:
            return "DC2 : " + n;
        case CommandKind::kUnknown:
            break;
    }
    return UnknownMnemonic(c.bytes);
}

std::string Meaning(const Command& c) {
    const std::string n = std::to_string(c.parameter);
    switch (c.kind) {
        case CommandKind::kText:
            return Quoted(c.data) + " (" + std::to_string(c.data.size()) + " bytes)";
        case CommandKind::kLineFeed:
            return "print and line feed";
        case CommandKind::kCarriageReturn:
            return "carriage return (ignored: automatic line feed off)";
        case CommandKind::kInitialize:
            return "initialize printer";
        case CommandKind::kPrintMode:
            return DescribePrintMode(c.parameter);
        case CommandKind::kEmphasis:
            return std::string("emphasized ") + OnOff(c.parameter);
        case CommandKind::kDoubleStrike:
            return std::string("double strike ") + OnOff(c.parameter);
        case CommandKind::kFeedLines:
            return "print and feed " + n + " lines";
        case CommandKind::kCut: {
            const bool partial = c.parameter == 1 || c.parameter == 49 || c.parameter == 66;
            std::string text = partial ? "partial cut" : "full cut";
            if (c.bytes.size() == 4) text = "feed " + std::to_string(c.bytes[3]) + " and " + text;
            return text;
        }
        case CommandKind::kHriPosition:
            return std::string("barcode digits: ") + HriName(c.parameter);
        case CommandKind::kBarcodeHeight:
            return "barcode height " + n + " dots";
        case CommandKind::kBarcodeWidth:
            return "barcode module width " + n;
        case CommandKind::kBarcode: {
            std::string text =
                std::string(BarcodeSystemName(c.parameter)) + " barcode " + Quoted(c.data);
            if (c.parameter == 2 || c.parameter == 67) {
                const auto digits = Ean13Digits(c.data);
                if (!digits) return text + ", not printed: EAN-13 takes 12 or 13 digits";
                if (c.data.size() == 13 && Ean13CheckDigit(c.data) != c.data[12])
                    text += std::string(", check digit should be ") + Ean13CheckDigit(c.data);
                return text;
            }
            return text + ", not drawn";
        }
        case CommandKind::kPrinterSpecific:
            return "printer-specific command, parameter " + n;
        case CommandKind::kUnknown:
            break;
    }
    return c.complete ? "unknown command, skipped" : "stream ended inside a command";
}
}  // namespace

std::string DescribePrintMode(uint8_t mode) {
    std::string text = (mode & 0x01) ? "font B" : "font A";
    if (mode & 0x08) text += ", emphasized";
    if (mode & 0x10) text += ", double height";
    if (mode & 0x20) text += ", double width";
    if (mode & 0x80) text += ", underline";
    return text;
}

std::string FormatCommandLine(const Command& command) {
    char offset[24];
    std::snprintf(offset, sizeof offset, "%06zX", command.offset);
    const size_t limit = command.kind == CommandKind::kText ? kTextHexBytes : SIZE_MAX;
    return std::string(offset) + "  " + Hex(command.bytes, limit) + "  " + Mnemonic(command) +
           "  " + Meaning(command);
}

}  // namespace posbench::vprinter
