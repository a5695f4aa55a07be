#pragma once
// The fixed ESC/POS commands and printer-state values the printer link sends and keeps.
#include "platform/base/win_types.h"

namespace posbench::printer {

// ESC ! n: select print modes; n is the whole print-mode byte.
inline constexpr BYTE kSelectPrintMode[] = {0x1B, 0x21};
// ESC G v: double-strike printing off (0) or on (1).
inline constexpr BYTE kDoubleStrike[] = {0x1B, 0x47};
inline constexpr BYTE kDoubleStrikeOff = 0x00;
inline constexpr BYTE kDoubleStrikeOn = 0x01;
// ESC @: initialize the printer.
inline constexpr BYTE kInitializePrinter[] = {0x1B, 0x40};
// GS V 1: partial cut.
inline constexpr BYTE kPartialCut[] = {0x1D, 0x56, 0x01};
// GS H v: where the human-readable digits of a barcode go (0 none .. 3 above and below).
inline constexpr BYTE kHriPosition[] = {0x1D, 0x48};
inline constexpr BYTE kHriPositionMax = 3;
inline constexpr BYTE kHriAboveAndBelow = 3;
// DC2 ':' v: printer-specific command of the target printer.
inline constexpr BYTE kDc2Colon[] = {0x12, 0x3A};
inline constexpr BYTE kDc2ColonMax = 2;
inline constexpr BYTE kDc2ColonFallback = 1;
// GS k m d1..dk NUL: print a barcode, data ended by NUL.
inline constexpr BYTE kPrintBarcode[] = {0x1D, 0x6B};
inline constexpr BYTE kBarcodeDataEnd = 0x00;
inline constexpr BYTE kBarcodeSystemMax = 6;
inline constexpr BYTE kBarcodeSystemEan13 = 2;
inline constexpr LONG kBarcodeLengthMax = 13;
// LF then CR: the operator's line feed.
inline constexpr BYTE kLineFeedCarriageReturn[] = {0x0A, 0x0D};

// Bits of the print-mode byte.
inline constexpr BYTE kModeFont8x16 = 0x01;
inline constexpr BYTE kModeEmphasized = 0x08;
inline constexpr BYTE kModeDoubleHeight = 0x10;
inline constexpr BYTE kModeDoubleWidth = 0x20;

// Characters per line: before any font was selected, and for each font.
inline constexpr LONG kLineWidthAtStart = 32;
inline constexpr LONG kLineWidth8x16 = 70;
inline constexpr LONG kLineWidth12x24 = 48;

}  // namespace posbench::printer
