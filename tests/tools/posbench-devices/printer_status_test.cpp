// The real-time status answers decoded from bytes written out by hand from the ESC/POS
// definitions of DLE EOT 1 to 4 (fixed bits 1 and 4 set: 0x12 is "nothing to report").
#include "tools/posbench-devices/printer_status.h"

#include <gtest/gtest.h>

#include "tools/posbench-devices/device_check.h"

namespace posbench::devices {
namespace {

using Answers = std::array<std::optional<std::uint8_t>, 4>;

// One row: answers[i] is the reply to question i + 1, nullopt where the printer stayed silent.
// words is compared with the whole text of Words(), so a changed separator or order of conditions
// fails the row.
struct StatusCase {
    const char* rule;
    Answers answers;
    const char* words;
    bool fault;
};

// Rule names give the question, then the bit. An answer is 0x12 plus the bits under test: 0x1A is
// 0x12 | 0x08, bit 3 alone, and 0x7E is 0x12 | 0x6C, bits 2, 3, 5 and 6. The words follow the
// order of the questions. "online" needs an answer to question 1 with bit 3 clear; with no answer,
// neither "online" nor "offline" appears.
const StatusCase kCases[] = {
    {"all well", {0x12, 0x12, 0x12, 0x12}, "online", false},
    {"1 bit 3: offline", {0x1A, 0x12, 0x12, 0x12}, "offline", true},
    {"1 bit 2: drawer pin high is no fault",
     {0x16, 0x12, 0x12, 0x12},
     "online, drawer pin 3 high",
     false},
    {"1 bit 5: waiting for recovery",
     {0x32, 0x12, 0x12, 0x12},
     "online, waiting for online recovery",
     true},
    {"1 bit 6: feed button", {0x52, 0x12, 0x12, 0x12}, "online, feed button pressed", false},
    {"2 bit 2: cover open", {0x1A, 0x16, 0x12, 0x12}, "offline, cover open", true},
    {"2 bit 3: feeding is no fault", {0x12, 0x1A, 0x12, 0x12}, "online, paper being fed", false},
    {"2 bits 5, 6: paper-end stop, error",
     {0x1A, 0x72, 0x12, 0x12},
     "offline, stopped at paper end, error",
     true},
    {"3 bit 2: mechanical error", {0x12, 0x12, 0x16, 0x12}, "online, mechanical error", true},
    {"3 bit 3: autocutter error", {0x1A, 0x52, 0x1A, 0x12}, "offline, error, cutter error", true},
    {"3 bit 5: unrecoverable", {0x12, 0x12, 0x32, 0x12}, "online, unrecoverable error", true},
    {"3 bit 6: auto-recoverable", {0x12, 0x12, 0x52, 0x12}, "online, auto-recoverable error", true},
    {"4 bits 2-3: near end is a warning",
     {0x12, 0x12, 0x12, 0x1E},
     "online, paper near end",
     false},
    {"4 one near-end bit of the pair counts",
     {0x12, 0x12, 0x12, 0x16},
     "online, paper near end",
     false},
    {"4 bits 5-6: paper out",
     {0x1A, 0x32, 0x12, 0x7E},
     "offline, stopped at paper end, paper near end, paper out",
     true},
    {"4 one paper-end bit of the pair counts", {0x12, 0x12, 0x12, 0x52}, "online, paper out", true},
    {"a fault stays one when a warning comes after it",
     {0x1A, 0x16, 0x12, 0x1E},
     "offline, cover open, paper near end",
     true},
    {"no answer to 1: online unknown", {std::nullopt, 0x16, 0x12, 0x12}, "cover open", true},
    {"nothing answered", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "", false},
};

TEST(PrinterStatus, HandWrittenAnswersDecodeToTheirConditions) {
    for (const StatusCase& c : kCases) {
        const PrinterStatus status = DecodePrinterStatus(c.answers);
        // Questions count from 1, so 0 means that no answer was malformed. A missing answer is not
        // malformed either, as the last two rows show.
        EXPECT_EQ(status.malformedQuestion, 0) << c.rule;
        EXPECT_EQ(status.Words(), c.words) << c.rule;
        EXPECT_EQ(status.fault, c.fault) << c.rule;
    }
}

// Each answer in kCases meets (b & 0x93) == 0x12 and each byte here fails it. 0xFF has both fixed
// bits set, yet fails through bits 0 and 7.
TEST(PrinterStatus, ABytePastTheFixedBitsIsNoStatusAnswer) {
    // Bit 0 set, bit 1 clear, bit 4 clear, bit 7 set: each alone breaks the pattern.
    for (const std::uint8_t wrong : {0x13, 0x10, 0x02, 0x92, 0x00, 0xFF}) {
        // The bad byte stands third, hence the 3 expected below. The valid answers around it must
        // not leave conditions behind either.
        const PrinterStatus status = DecodePrinterStatus({0x12, 0x12, wrong, 0x12});
        // The braces turn the byte into an int, so that a failure prints a number and not a
        // character.
        EXPECT_EQ(status.malformedQuestion, 3) << int{wrong};
        EXPECT_TRUE(status.conditions.empty()) << "noise must not read as conditions";
        EXPECT_FALSE(status.fault);
    }
}

// What a printer-class port's status byte does to a printer's report, whatever the
// printer answered: 0x10 selected, 0x20 paper empty, 0x08 no error.
TEST(PortStatus, ThePortsStatusFailsAPrinterItSaysCannotPrint) {
    // before, statusBefore and a detail derived from them make up the report going in; the other
    // members after port are what must come out.
    struct Case {
        CheckResult before;
        std::string statusBefore;
        BYTE port;
        CheckResult after;
        std::string status;
        std::string detail;
    };
    // The error bit is inverted: 0x18 (0x10 | 0x08) is a healthy port, while 0x10 alone reads
    // "online, error". A port problem turns kOk and kNoAnswer into kFault, but kGarbled keeps both
    // its result and its detail. An existing fault's detail is extended after "; ", and an empty
    // status takes the port's words without that separator.
    const std::vector<Case> cases = {
        {CheckResult::kOk, "online", 0x18, CheckResult::kOk, "online; port online", ""},
        {CheckResult::kNoAnswer, "no status answer", 0x18, CheckResult::kNoAnswer,
         "no status answer; port online", "no status answer"},
        {CheckResult::kNoAnswer, "no status answer", 0x38, CheckResult::kFault,
         "no status answer; port online, paper out", "the printer port reports online, paper out"},
        {CheckResult::kOk, "online", 0x08, CheckResult::kFault, "online; port offline",
         "the printer port reports offline"},
        {CheckResult::kOk, "", 0x10, CheckResult::kFault, "port online, error",
         "the printer port reports online, error"},
        {CheckResult::kFault, "offline, cover open", 0x00, CheckResult::kFault,
         "offline, cover open; port offline, error",
         "the printer reports offline, cover open; the printer port reports offline, error"},
        {CheckResult::kGarbled, "", 0x20, CheckResult::kGarbled, "port offline, paper out, error",
         "not a status answer to DLE EOT 1"},
    };
    for (const Case& c : cases) {
        DeviceReport report;
        report.device = {DeviceKind::kPrinter, "LPT1"};
        report.result = c.before;
        report.status = c.statusBefore;
        // Rebuilds the detail that goes with each starting result; the last branch serves kFault,
        // the one result left in the table.
        report.detail = c.before == CheckResult::kOk         ? ""
                        : c.before == CheckResult::kNoAnswer ? "no status answer"
                        : c.before == CheckResult::kGarbled
                            ? "not a status answer to DLE EOT 1"
                            : "the printer reports " + c.statusBefore;
        ApplyPortStatus(report, c.port);
        // The rows carry no rule name, so the expected status identifies the failing one.
        EXPECT_EQ(report.result, c.after) << c.status;
        EXPECT_EQ(report.status, c.status);
        EXPECT_EQ(report.detail, c.detail) << c.status;
        // The raw byte is kept for healthy ports too, not just when it changes the result.
        EXPECT_EQ(report.portStatusByte, c.port);
    }
}

}  // namespace
}  // namespace posbench::devices
