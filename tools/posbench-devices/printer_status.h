#pragma once
// The printer's answers to the four ESC/POS real-time status questions, DLE EOT 1 to 4,
// decoded into conditions. Each answer is one byte whose bits 1 and 4 are always 1 and
// bits 0 and 7 always 0; a byte without that pattern is no status answer.
//   DLE EOT 1, printer:          bit 2 drawer connector pin 3 high, 3 offline,
//                                5 waiting for online recovery, 6 feed button pressed
//   DLE EOT 2, off-line cause:   bit 2 cover open, 3 paper fed by the feed button,
//                                5 printing stopped at paper end, 6 an error occurred
//   DLE EOT 3, error cause:      bit 2 mechanical error, 3 autocutter error,
//                                5 unrecoverable error, 6 automatically recoverable error
//   DLE EOT 4, roll paper sensor: bits 2-3 paper near end, bits 5-6 paper out
// Printers fitted with one sensor bit of a pair set only one of the two: either counts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace posbench::devices {

// DLE EOT: the question is the third byte, 1 to 4.
inline constexpr std::uint8_t kStatusQuestionPrefix[] = {0x10, 0x04};
inline constexpr int kStatusQuestions = 4;

struct PrinterCondition {
    int question;        // 1 to 4
    std::uint8_t mask;   // the bits that say it
    const char* word;    // as the check reports it
    const char* metric;  // the name of its gauge, after posbench_printer_
    bool fault;          // the printer cannot print while it holds
};

// Every condition the answers can tell, in the order the report lists them.
extern const std::array<PrinterCondition, 14> kPrinterConditions;

struct PrinterStatus {
    // The conditions in force, as indexes into kPrinterConditions.
    std::vector<std::size_t> conditions;
    bool fault = false;
    bool knowsOnline = false;  // DLE EOT 1 was answered
    // The question whose answer broke the fixed bits, 0 when every answer was a status byte.
    int malformedQuestion = 0;
    // "online", "offline, cover open, paper out", "online, paper near end"; without an
    // answer to DLE EOT 1 only the conditions.
    std::string Words() const;
    bool Holds(std::size_t condition) const;
};

// Decodes the answers that came (one per question, in order; a missing one tells nothing).
PrinterStatus DecodePrinterStatus(const std::array<std::optional<std::uint8_t>, 4>& answers);

}  // namespace posbench::devices
