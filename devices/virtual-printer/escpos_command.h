#pragma once
// One command of an ESC/POS byte stream, as the virtual printer decoded it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace posbench::vprinter {

enum class CommandKind {
    kText,                // a run of printable bytes
    kLineFeed,            // LF: print the line and feed
    kCarriageReturn,      // CR
    kTab,                 // HT
    kInitialize,          // ESC @
    kPrintMode,           // ESC ! n
    kEmphasis,            // ESC E n
    kDoubleStrike,        // ESC G n
    kUnderline,           // ESC - n
    kFont,                // ESC M n
    kAlign,               // ESC a n
    kUpsideDown,          // ESC { n
    kCharSpacing,         // ESC SP n
    kLineSpacingDefault,  // ESC 2
    kLineSpacing,         // ESC 3 n
    kFeedLines,           // ESC d n
    kFeedDots,            // ESC J n
    kAbsolutePosition,    // ESC $ nL nH
    kRelativePosition,    // ESC \ nL nH
    kTabStops,            // ESC D n1 ... NUL
    kCodePage,            // ESC t n
    kBitImage,            // ESC * m nL nH d1 ... dk
    kPulse,               // ESC p m t1 t2
    kCharSize,            // GS ! n
    kReverse,             // GS B n
    kLeftMargin,          // GS L nL nH
    kPrintAreaWidth,      // GS W nL nH
    kRasterImage,         // GS v 0 m xL xH yL yH d1 ... dk
    kSymbol,              // GS ( k pL pH cn fn ...: QR code and PDF417
    kGraphics,            // GS ( L pL pH m fn ... and GS 8 L p1 p2 p3 p4 m fn ...
    kCut,                 // GS V m [n]
    kHriPosition,         // GS H n
    kHriFont,             // GS f n
    kBarcodeHeight,       // GS h n
    kBarcodeWidth,        // GS w n
    kBarcode,             // GS k m ...
    kStatusRequest,       // DLE EOT n
    kPrinterSpecific,     // DC2 ':' n
    kSkipped,             // a known command that puts nothing on paper here; logged
    kUnknown,             // logged and skipped
};

struct Command {
    size_t offset = 0;           // of the first byte in the stream
    std::vector<uint8_t> bytes;  // every byte of the command
    CommandKind kind = CommandKind::kUnknown;
    uint8_t parameter = 0;              // n of the one-parameter commands; m of GS V and GS k
    std::string data;                   // the text of a run, the data of a barcode, image or symbol
    const char* name = nullptr;         // "ESC a"; none for text, LF and CR
    const char* description = nullptr;  // what a skipped command is for
    bool complete = true;               // false when the stream ended inside the command

    // The little-endian number of two bytes at index i of bytes.
    int Word(size_t i) const { return bytes[i] | (bytes[i + 1] << 8); }
};

}  // namespace posbench::vprinter
