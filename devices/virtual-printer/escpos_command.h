#pragma once
// One command of an ESC/POS byte stream, as the virtual printer decoded it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace posbench::vprinter {

enum class CommandKind {
    kText,             // a run of printable bytes
    kLineFeed,         // LF: print the line and feed
    kCarriageReturn,   // CR
    kInitialize,       // ESC @
    kPrintMode,        // ESC ! n
    kEmphasis,         // ESC E n
    kDoubleStrike,     // ESC G n
    kFeedLines,        // ESC d n
    kCut,              // GS V m [n]
    kHriPosition,      // GS H n
    kBarcodeHeight,    // GS h n
    kBarcodeWidth,     // GS w n
    kBarcode,          // GS k m ...
    kPrinterSpecific,  // DC2 ':' n
    kUnknown,          // logged and skipped
};

struct Command {
    size_t offset = 0;           // of the first byte in the stream
    std::vector<uint8_t> bytes;  // every byte of the command
    CommandKind kind = CommandKind::kUnknown;
    uint8_t parameter = 0;  // n of the one-parameter commands; m of GS V and GS k
    std::string data;       // the text of a run, the data of a barcode
    bool complete = true;   // false when the stream ended inside the command
};

}  // namespace posbench::vprinter
