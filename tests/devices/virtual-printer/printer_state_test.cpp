// The virtual printer's status answers, byte by byte as DLE EOT 1 to 4 define them.
#include "devices/virtual-printer/printer_state.h"

#include <gtest/gtest.h>

#include <array>

namespace posbench::vprinter {
namespace {

struct AnswerCase {
    const char* rule;
    PrinterState state;
    std::array<std::uint8_t, 4> answers;  // to DLE EOT 1, 2, 3, 4
};

const AnswerCase kCases[] = {
    {"all well: the fixed bits only", {}, {0x12, 0x12, 0x12, 0x12}},
    {"near end: still online", {Paper::kNearEnd, false, false}, {0x12, 0x12, 0x12, 0x1E}},
    {"paper out: offline, stopped at the end, both sensors",
     {Paper::kOut, false, false},
     {0x1A, 0x32, 0x12, 0x7E}},
    {"cover open: offline for its cover", {Paper::kPresent, true, false}, {0x1A, 0x16, 0x12, 0x12}},
    {"cutter error: offline, an error, the autocutter",
     {Paper::kPresent, false, true},
     {0x1A, 0x52, 0x1A, 0x12}},
};

TEST(PrinterState, StatusAnswersFollowTheCondition) {
    for (const AnswerCase& c : kCases) {
        for (int question = 1; question <= 4; ++question) {
            EXPECT_EQ(StatusAnswer(c.state, question), c.answers[question - 1])
                << c.rule << ", DLE EOT " << question;
        }
    }
}

// What a USB printer's host reads as its port status, written out by hand from the class
// bits: 0x20 paper empty, 0x10 selected, 0x08 no error.
TEST(PrinterState, ClassStatusFollowsTheConditionAndWhetherItIsOn) {
    const struct {
        const char* rule;
        PrinterState state;
        bool offline;
        std::uint8_t status;
    } cases[] = {
        {"all well: selected, no error", {Paper::kPresent, false, false}, false, 0x18},
        {"paper near its end is still no error", {Paper::kNearEnd, false, false}, false, 0x18},
        {"paper out: paper empty", {Paper::kOut, false, false}, false, 0x38},
        {"cover open: an error", {Paper::kPresent, true, false}, false, 0x10},
        {"cutter error: an error", {Paper::kPresent, false, true}, false, 0x10},
        {"switched off: not selected", {Paper::kPresent, false, false}, true, 0x08},
        {"off, out of paper, cover open", {Paper::kOut, true, false}, true, 0x20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrinterClassStatus(c.state, c.offline), c.status) << c.rule;
}

}  // namespace
}  // namespace posbench::vprinter
