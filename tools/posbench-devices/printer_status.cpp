/*
 * Decodes the four status bytes in two passes: the first checks the fixed bits of every answer,
 * the second looks up each condition of the table in the byte of its question. One malformed byte
 * discards all four answers, leaving only the number of its question.
 */
#include "tools/posbench-devices/printer_status.h"

#include <algorithm>

namespace posbench::devices {
namespace {
// Bits 1 and 4 set, bits 0 and 7 clear, in every status byte.
constexpr std::uint8_t kFixedMask = 0x93;
// For example 0x16 & 0x93 is 0x12 and passes, while 0xFF & 0x93 is 0x93 and does not.
constexpr std::uint8_t kFixedBits = 0x12;
// The condition whose absence the words name as "online".
constexpr std::size_t kOffline = 1;
}  // namespace

// Positions matter: PrinterStatus stores indexes into this table, and kOffline must stay the index
// of the "offline" row.
const std::array<PrinterCondition, 14> kPrinterConditions = {{
    {1, 0x04, "drawer pin 3 high", "drawer_pin3_high", false},
    {1, 0x08, "offline", "offline", true},
    {1, 0x20, "waiting for online recovery", "waiting_online_recovery", true},
    {1, 0x40, "feed button pressed", "feed_button_pressed", false},
    {2, 0x04, "cover open", "cover_open", true},
    {2, 0x08, "paper being fed", "paper_feeding", false},
    {2, 0x20, "stopped at paper end", "paper_end_stop", true},
    {2, 0x40, "error", "error", true},
    {3, 0x04, "mechanical error", "mechanical_error", true},
    {3, 0x08, "cutter error", "cutter_error", true},
    {3, 0x20, "unrecoverable error", "unrecoverable_error", true},
    {3, 0x40, "auto-recoverable error", "auto_recoverable_error", true},
    {4, 0x0C, "paper near end", "paper_near_end", false},
    {4, 0x60, "paper out", "paper_out", true},
}};

PrinterStatus DecodePrinterStatus(const std::array<std::optional<std::uint8_t>, 4>& answers) {
    PrinterStatus status;
    for (int question = 1; question <= kStatusQuestions; ++question) {
        const auto& answer = answers[static_cast<std::size_t>(question - 1)];
        if (answer && (*answer & kFixedMask) != kFixedBits && status.malformedQuestion == 0)
            status.malformedQuestion = question;
    }
    // A byte that is no status byte tells nothing; a line with noise must not read as faults.
    if (status.malformedQuestion != 0) return status;
    status.knowsOnline = answers[0].has_value();
    for (std::size_t i = 0; i < kPrinterConditions.size(); ++i) {
        const PrinterCondition& condition = kPrinterConditions[i];
        const auto& answer = answers[static_cast<std::size_t>(condition.question - 1)];
        // One bit of a two-bit mask is enough: 0x32 as the fourth answer gives 0x20 under the mask
        // 0x60, so paper out holds, and 0 under 0x0C.
        if (!answer || (*answer & condition.mask) == 0) continue;
        status.conditions.push_back(i);
        status.fault = status.fault || condition.fault;
    }
    return status;
}

bool PrinterStatus::Holds(std::size_t condition) const {
    return std::find(conditions.begin(), conditions.end(), condition) != conditions.end();
}

std::string PrinterStatus::Words() const {
    std::string words;
    // Without the first answer neither word is given, as a missing answer does not prove the
    // printer online. Answers 0x1A and 0x16 to the first two questions read "offline, cover open".
    if (knowsOnline) words = Holds(kOffline) ? "offline" : "online";
    for (std::size_t index : conditions) {
        if (index == kOffline) continue;
        if (!words.empty()) words += ", ";
        words += kPrinterConditions[index].word;
    }
    return words;
}

}  // namespace posbench::devices
