#pragma once
// The printer's condition as its real-time status answers report it (DLE EOT 1 to 4):
// paper, cover and cutter. A printer with its cover open, out of paper or with a cutter
// error is off-line, yet it still reads and answers the status questions.
#include <cstdint>
#include <string>

namespace posbench::vprinter {

enum class Paper { kPresent, kNearEnd, kOut };

struct PrinterState {
    Paper paper = Paper::kPresent;
    bool coverOpen = false;
    bool cutterError = false;

    bool Offline() const { return paper == Paper::kOut || coverOpen || cutterError; }
};

// The status byte answering DLE EOT question (1 printer, 2 off-line cause, 3 error cause,
// 4 roll paper sensor); bits 1 and 4 are always set.
std::uint8_t StatusAnswer(const PrinterState& state, int question);

// The port status a printer-class device reports to its host (the IEEE 1284 bits that
// USB printers carry): paper out sets paper empty (0x20), an open cover or an error
// clears no error (0x08), and a printer that is off (offline: it does not read) clears
// selected (0x10).
inline constexpr std::uint8_t kClassPaperEmpty = 0x20;
inline constexpr std::uint8_t kClassSelected = 0x10;
inline constexpr std::uint8_t kClassNoError = 0x08;
std::uint8_t PrinterClassStatus(const PrinterState& state, bool offline);

}  // namespace posbench::vprinter
