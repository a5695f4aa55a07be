// The real-time status answers decoded from bytes written out by hand from the ESC/POS
// definitions of DLE EOT 1 to 4 (fixed bits 1 and 4 set: 0x12 is "nothing to report").
#include "tools/posbench-devices/printer_status.h"

#include <gtest/gtest.h>

namespace posbench::devices {
namespace {

using Answers = std::array<std::optional<std::uint8_t>, 4>;

struct StatusCase {
    const char* rule;
    Answers answers;
    const char* words;
    bool fault;
};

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
    {"no answer to 1: online unknown", {std::nullopt, 0x16, 0x12, 0x12}, "cover open", true},
    {"nothing answered", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "", false},
};

TEST(PrinterStatus, HandWrittenAnswersDecodeToTheirConditions) {
    for (const StatusCase& c : kCases) {
        const PrinterStatus status = DecodePrinterStatus(c.answers);
        EXPECT_EQ(status.malformedQuestion, 0) << c.rule;
        EXPECT_EQ(status.Words(), c.words) << c.rule;
        EXPECT_EQ(status.fault, c.fault) << c.rule;
    }
}

TEST(PrinterStatus, ABytePastTheFixedBitsIsNoStatusAnswer) {
    // Bit 0 set, bit 1 clear, bit 4 clear, bit 7 set: each alone breaks the pattern.
    for (const std::uint8_t wrong : {0x13, 0x10, 0x02, 0x92, 0x00, 0xFF}) {
        const PrinterStatus status = DecodePrinterStatus({0x12, 0x12, wrong, 0x12});
        EXPECT_EQ(status.malformedQuestion, 3) << int{wrong};
        EXPECT_TRUE(status.conditions.empty()) << "noise must not read as conditions";
        EXPECT_FALSE(status.fault);
    }
}

}  // namespace
}  // namespace posbench::devices
