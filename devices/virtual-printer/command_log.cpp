/*
 * Builds one log line for a parsed command: its offset in the stream, its bytes in hex, a short
 * mnemonic and a description in words, parted by two spaces. FormatCommandLine joins the four,
 * with Mnemonic and Meaning each choosing by command kind. Nothing is kept between calls. Barcodes
 * are passed through the encoder to learn whether they can be printed, and symbol and graphics
 * commands are worded by their own modules.
 */
#include "devices/virtual-printer/command_log.h"

#include <algorithm>
#include <cstdio>

#include "devices/virtual-printer/barcode.h"
#include "devices/virtual-printer/bit_image.h"
#include "devices/virtual-printer/code_page.h"
#include "devices/virtual-printer/ean13.h"
#include "devices/virtual-printer/two_d_symbol.h"

namespace posbench::vprinter {
namespace {
// Text runs show this many bytes in hex, then ".."; other commands (images) this many.
constexpr size_t kTextHexBytes = 8;
constexpr size_t kCommandHexBytes = 64;

// Ten bytes with a limit of 8 show the first eight and then "..", while exactly eight show no
// dots. The buffer fits a space, two digits and the terminator.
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

// Works byte by byte, so a character above ASCII appears as its raw code, such as \x82, and not as
// what the code page would show. Control bytes are escaped too, so a log entry stays on one line.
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
    // Only the lowest bit counts, so 0 and '0' (48) are off, 1 and '1' (49) are on, and 2 is off.
    return (n & 1) ? "on" : "off";
}

const char* HriName(uint8_t n) {
    // The number and its ASCII digit mean the same, so both are listed. AlignName does likewise.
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
    // The names cover 0x00 to 0x1F, so this test also keeps the index inside the array.
    if (bytes[0] < 0x20) {
        text = names[bytes[0]];
    } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", bytes[0]);
        text = hex;
    }
    if (bytes.size() >= 2) {
        // Bytes 1B 7A give "ESC z". A space would not be visible in the log, so it is written as
        // 32, like control bytes and those from 0x7F up.
        if (bytes[1] > 0x20 && bytes[1] < 0x7F)
            text += std::string(" ") + static_cast<char>(bytes[1]);
        else
            text += " " + std::to_string(bytes[1]);
    }
    return text;
}

// The number of parameter bytes a mnemonic shows after the name.
size_t ShownParameters(const Command& c) {
    switch (c.kind) {
        case CommandKind::kBarcode:
        case CommandKind::kBitImage:
        case CommandKind::kRasterImage:
            return 1;
        case CommandKind::kSymbol:
        case CommandKind::kGraphics:
        case CommandKind::kTabStops:
            return 0;
        default:
            // After a two-byte prefix, seven bytes leave five parameters, so a short command shows
            // all of them. A longer one shows none here, as its bytes are already in the hex part.
            return c.bytes.size() <= 7 ? 5 : 0;
    }
}

std::string Mnemonic(const Command& c) {
    // These kinds are settled before the name is looked at, so they need none.
    switch (c.kind) {
        case CommandKind::kText:
            return "TEXT";
        case CommandKind::kLineFeed:
            return "LF";
        case CommandKind::kCarriageReturn:
            return "CR";
        case CommandKind::kTab:
            return "HT";
        default:
            break;
    }
    if (c.name == nullptr) return UnknownMnemonic(c.bytes);
    // A name that is not null must have at least one character, because back() is called on it
    // next.
    std::string text = c.name;
    // The extended functions of GS (, ESC ( and FS ( are named by their third byte.
    if (text.back() == '(' && c.bytes.size() > 2 && c.bytes[2] > 0x20 && c.bytes[2] < 0x7F)
        return text + " " + static_cast<char>(c.bytes[2]);
    // The prefix is as many bytes as the name has words: "ESC a", "GS ( k".
    const std::string name = c.name;
    // "ESC a" has one space and so a prefix of two bytes, and 1B 61 01 becomes "ESC a 1". A name
    // with more or fewer words than prefix bytes would shift the parameters shown.
    const size_t head = 1 + static_cast<size_t>(std::count(name.begin(), name.end(), ' '));
    const size_t shown = ShownParameters(c);
    for (size_t i = head; i < c.bytes.size() && i < head + shown; ++i)
        text += " " + std::to_string(c.bytes[i]);
    return text;
}

const char* AlignName(uint8_t n) {
    switch (n) {
        case 0:
        case '0':
            return "left";
        case 1:
        case '1':
            return "centre";
        case 2:
        case '2':
            return "right";
        default:
            return "out of range";
    }
}

std::string BarcodeMeaning(const Command& c) {
    const auto symbology = SymbologyOf(c.parameter);
    if (!symbology)
        return "barcode system " + std::to_string(c.parameter) + " unknown, not printed";
    std::string text = std::string(SymbologyName(*symbology)) + " barcode " + Quoted(c.data);
    std::string why;
    // The symbol itself is thrown away. The encoder runs only for its verdict, so the log gives
    // the same reason for a refusal as the encoder does.
    if (!EncodeBarcode(*symbology, c.data, &why)) return text + ", not printed: " + why;
    // Concerns only data that brings its own thirteenth digit. 1234567890123 is reported with 8 as
    // the right check digit, without being called unprinted.
    if (*symbology == Symbology::kEan13 && c.data.size() == 13 &&
        Ean13CheckDigit(c.data) != c.data[12])
        text += std::string(", check digit should be ") + Ean13CheckDigit(c.data);
    return text;
}

std::string CutMeaning(const Command& c) {
    const uint8_t m = c.parameter;
    const bool partial = m == 1 || m == 49 || m == 66 || m == 98 || m == 104;
    std::string text = partial ? "partial cut" : "full cut";
    // Only the four-byte form carries a feed amount, and bytes[3] exists only there. 1D 56 42 03
    // reads "feed to the cutter and 3 dots, partial cut".
    if (c.bytes.size() == 4)
        text = "feed to the cutter and " + std::to_string(c.bytes[3]) + " dots, " + text;
    return text;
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
        case CommandKind::kTab:
            return "horizontal tab";
        case CommandKind::kInitialize:
            return "initialize printer";
        case CommandKind::kPrintMode:
            return DescribePrintMode(c.parameter);
        case CommandKind::kEmphasis:
            return std::string("emphasized ") + OnOff(c.parameter);
        case CommandKind::kDoubleStrike:
            return std::string("double strike ") + OnOff(c.parameter);
        case CommandKind::kUnderline: {
            // Takes the number or its ASCII digit, so 2 and '2' (50) both mean two dots.
            const int dots = c.parameter >= '0' ? c.parameter - '0' : c.parameter;
            return dots == 0 ? "underline off" : "underline " + std::to_string(dots) + " dots";
        }
        case CommandKind::kFont:
            return (c.parameter & 1) ? "font B" : "font A";
        case CommandKind::kAlign:
            return std::string("align ") + AlignName(c.parameter);
        case CommandKind::kUpsideDown:
            return std::string("upside-down ") + OnOff(c.parameter);
        case CommandKind::kCharSpacing:
            return "character spacing " + n + " dots";
        case CommandKind::kLineSpacingDefault:
            return "default line spacing";
        case CommandKind::kLineSpacing:
            return "line spacing " + n + " dots";
        case CommandKind::kFeedLines:
            return "print and feed " + n + " lines";
        case CommandKind::kFeedDots:
            return "print and feed " + n + " dots";
        case CommandKind::kAbsolutePosition:
            return "print position " + std::to_string(c.Word(2)) + " dots";
        case CommandKind::kRelativePosition:
            // The distance is signed. The cast turns 0xFFF6 into -10, which would otherwise read
            // as 65526.
            return "move " + std::to_string(static_cast<int16_t>(c.Word(2))) + " dots";
        case CommandKind::kTabStops:
            return "tab stops at " + std::to_string(c.data.size()) + " positions";
        case CommandKind::kCodePage:
            return "code page " + n + " (" + CodePageName(c.parameter) + ")" +
                   (HasCodePage(c.parameter) ? "" : ", not on this printer: PC437 used");
        case CommandKind::kBitImage:
            return "bit image " + std::to_string(c.Word(3)) + " columns of " +
                   (c.parameter >= 32 ? "24" : "8") + " dots";
        case CommandKind::kPulse:
            // The lowest bit picks the pin: 0 and '0' give pin 2, 1 and '1' give pin 5.
            return "drawer pulse on pin " + std::to_string(c.parameter & 1 ? 5 : 2);
        case CommandKind::kCharSize:
            // Bits 4 to 6 hold the width and bits 0 to 2 the height, each stored as one less than
            // the factor. 0x21 reads "3 x 2".
            return "character size " + std::to_string(((c.parameter >> 4) & 7) + 1) + " x " +
                   std::to_string((c.parameter & 7) + 1);
        case CommandKind::kReverse:
            return std::string("white on black ") + OnOff(c.parameter);
        case CommandKind::kLeftMargin:
            return "left margin " + std::to_string(c.Word(2)) + " dots";
        case CommandKind::kPrintAreaWidth:
            return "print area width " + std::to_string(c.Word(2)) + " dots";
        case CommandKind::kRasterImage:
            // The width is sent in bytes of eight dots, the height in dots. Doubling by the mode
            // is not counted.
            return "raster image " + std::to_string(c.Word(4) * 8) + " x " +
                   std::to_string(c.Word(6)) + " dots";
        case CommandKind::kSymbol:
            return DescribeSymbolCommand(c);
        case CommandKind::kGraphics:
            return DescribeGraphicsCommand(c);
        case CommandKind::kCut:
            return CutMeaning(c);
        case CommandKind::kHriPosition:
            return std::string("barcode digits: ") + HriName(c.parameter);
        case CommandKind::kHriFont:
            return (c.parameter & 1) ? "barcode text in font B" : "barcode text in font A";
        case CommandKind::kBarcodeHeight:
            return "barcode height " + n + " dots";
        case CommandKind::kBarcodeWidth:
            return "barcode module width " + n;
        case CommandKind::kBarcode:
            return BarcodeMeaning(c);
        case CommandKind::kStatusRequest:
            return "status request " + n;
        case CommandKind::kPrinterSpecific:
            return "printer-specific command, parameter " + n;
        case CommandKind::kSkipped:
            return std::string(c.description ? c.description : "known command") + ", skipped";
        case CommandKind::kUnknown:
            // The switch has no default, so a compiler can warn when a new kind is not handled.
            // Unknown commands leave it for the return below, which tells a complete command from
            // one cut off by the end of the stream.
            break;
    }
    return c.complete ? "unknown command, skipped" : "stream ended inside a command";
}
}  // namespace

// The font is always named, and the other styles only when their bit is set. 0x88 gives "font A,
// emphasized, underline". Bits 0x02, 0x04 and 0x40 are not reported.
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
    // Six digits are the least, not the most, so lines stay aligned up to offset FFFFFF and larger
    // offsets still appear whole.
    std::snprintf(offset, sizeof offset, "%06zX", command.offset);
    // A text run is quoted in full further along the line, so a few bytes in hex are enough for
    // it.
    const size_t limit = command.kind == CommandKind::kText ? kTextHexBytes : kCommandHexBytes;
    return std::string(offset) + "  " + Hex(command.bytes, limit) + "  " + Mnemonic(command) +
           "  " + Meaning(command);
}

}  // namespace posbench::vprinter
