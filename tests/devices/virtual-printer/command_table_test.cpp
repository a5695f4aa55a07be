// The command lengths of the virtual printer's decoder: each command of the common
// ESC/POS set, followed by the text "X", must take exactly its own bytes, so that the
// "X" is the only text and no parameter byte is ever printed.
#include "devices/virtual-printer/command_table.h"

#include <gtest/gtest.h>

#include "devices/virtual-printer/escpos_decoder.h"
#include "tests/printer/recording_device.h"

namespace posbench::vprinter {
namespace {

using printer::testing::Bytes;

struct LengthCase {
    const char* name;
    Bytes command;
    size_t length;  // written out from the documented form, not from the table
};

class CommandLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CommandLength, TakesItsOwnBytesOnly) {
    const LengthCase& c = GetParam();
    Bytes stream = c.command;
    stream.push_back('X');
    stream.push_back(0x0A);
    EscPosDecoder decoder;
    std::vector<Command> out;
    // Byte by byte, as a slow line delivers them.
    for (uint8_t byte : stream) decoder.Feed(&byte, 1, out);
    decoder.Finish(out);
    ASSERT_EQ(out.size(), 3u) << c.name;
    EXPECT_EQ(out[0].bytes.size(), c.length) << c.name;
    EXPECT_TRUE(out[0].complete);
    EXPECT_EQ(out[1].kind, CommandKind::kText);
    EXPECT_EQ(out[1].data, "X") << c.name << ": a parameter byte leaked into the text";
    EXPECT_EQ(out[2].kind, CommandKind::kLineFeed);
}

const LengthCase kLengths[] = {
    {"ESC_at", {0x1B, '@'}, 2},
    {"ESC_bang", {0x1B, '!', 0x31}, 3},
    {"ESC_E", {0x1B, 'E', 1}, 3},
    {"ESC_G", {0x1B, 'G', 1}, 3},
    {"ESC_minus", {0x1B, '-', '2'}, 3},
    {"ESC_M", {0x1B, 'M', 1}, 3},
    {"ESC_a_digit", {0x1B, 'a', '1'}, 3},
    {"ESC_d", {0x1B, 'd', 3}, 3},
    {"ESC_J_letter", {0x1B, 'J', 'A'}, 3},
    {"ESC_t", {0x1B, 't', 19}, 3},
    {"ESC_R", {0x1B, 'R', 2}, 3},
    {"ESC_2", {0x1B, '2'}, 2},
    {"ESC_3", {0x1B, '3', 24}, 3},
    {"ESC_SP", {0x1B, ' ', 2}, 3},
    {"ESC_dollar", {0x1B, '$', 100, 0}, 4},
    {"ESC_backslash", {0x1B, '\\', 0xF0, 0xFF}, 4},
    {"ESC_brace", {0x1B, '{', 1}, 3},
    {"ESC_V", {0x1B, 'V', 1}, 3},
    {"ESC_c5", {0x1B, 'c', '5', 0}, 4},
    {"ESC_p", {0x1B, 'p', 0, 25, 250}, 5},
    {"ESC_star_24dot", {0x1B, '*', 33, 2, 0, 1, 2, 3, 4, 5, 6}, 11},
    {"ESC_star_8dot", {0x1B, '*', 0, 3, 0, 0x41, 0x42, 0x43}, 8},
    {"ESC_D", {0x1B, 'D', 8, 16, 0}, 5},
    {"ESC_ampersand", {0x1B, '&', 3, 32, 32, 2, 1, 2, 3, 4, 5, 6}, 12},
    {"GS_bang", {0x1D, '!', 0x11}, 3},
    {"GS_B", {0x1D, 'B', 1}, 3},
    {"GS_V_0", {0x1D, 'V', 0}, 3},
    {"GS_V_49", {0x1D, 'V', '1'}, 3},
    {"GS_V_65_n", {0x1D, 'V', 65, 'n'}, 4},
    {"GS_V_66_n", {0x1D, 'V', 66, 3}, 4},
    {"GS_k_nul_ended", {0x1D, 'k', 2, '1', '2', '3', 0}, 7},
    {"GS_k_counted", {0x1D, 'k', 73, 4, '{', 'B', 'a', 'b'}, 8},
    {"GS_H", {0x1D, 'H', 2}, 3},
    {"GS_f", {0x1D, 'f', 1}, 3},
    {"GS_h", {0x1D, 'h', 80}, 3},
    {"GS_w", {0x1D, 'w', 2}, 3},
    {"GS_L", {0x1D, 'L', 40, 0}, 4},
    {"GS_W", {0x1D, 'W', 0x40, 0x02}, 4},
    {"GS_v0", {0x1D, 'v', '0', 0, 2, 0, 3, 0, 1, 2, 3, 4, 5, 6}, 14},
    {"GS_paren_k_qr_size", {0x1D, '(', 'k', 3, 0, 49, 67, 6}, 8},
    {"GS_paren_k_qr_store", {0x1D, '(', 'k', 6, 0, 49, 80, 48, 'a', 'b', 'c'}, 11},
    {"GS_paren_k_pdf417_store", {0x1D, '(', 'k', 5, 0, 48, 80, 48, 'A', 'B'}, 10},
    {"GS_paren_L", {0x1D, '(', 'L', 2, 0, 48, 50}, 7},
    {"GS_8_L", {0x1D, '8', 'L', 2, 0, 0, 0, 48, 50}, 9},
    {"GS_I", {0x1D, 'I', 1}, 3},
    {"GS_P", {0x1D, 'P', 0, 0}, 4},
    {"GS_star", {0x1D, '*', 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}, 12},
    {"FS_p", {0x1C, 'p', 1, 0}, 4},
    {"FS_dot", {0x1C, '.'}, 2},
    {"FS_q", {0x1C, 'q', 1, 1, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 15},
    {"DLE_EOT", {0x10, 0x04, 1}, 3},
    {"DLE_ENQ", {0x10, 0x05, 2}, 3},
    {"DLE_DC4_pulse", {0x10, 0x14, 1, 0, 1}, 5},
    {"DC2_colon", {0x12, ':', 1}, 3},
    // Commands the printer reads and does not act on: their bytes are still taken whole.
    {"ESC_FF", {0x1B, 0x0C}, 2},
    {"ESC_percent", {0x1B, '%', 1}, 3},
    {"ESC_equals", {0x1B, '=', 1}, 3},
    {"ESC_question", {0x1B, '?', 0x41}, 3},
    {"ESC_K", {0x1B, 'K', 10}, 3},
    {"ESC_L", {0x1B, 'L'}, 2},
    {"ESC_S", {0x1B, 'S'}, 2},
    {"ESC_T", {0x1B, 'T', 1}, 3},
    {"ESC_U", {0x1B, 'U', 1}, 3},
    {"ESC_W", {0x1B, 'W', 0, 0, 0, 0, 0x00, 0x02, 0x40, 0x01}, 10},
    {"ESC_c_0", {0x1B, 'c', '0', 2}, 4},
    {"ESC_c3", {0x1B, 'c', '3', 0}, 4},
    {"ESC_c4", {0x1B, 'c', '4', 3}, 4},
    {"ESC_e", {0x1B, 'e', 2}, 3},
    {"ESC_i", {0x1B, 'i'}, 2},
    {"ESC_m", {0x1B, 'm'}, 2},
    {"ESC_r", {0x1B, 'r', 1}, 3},
    {"ESC_u", {0x1B, 'u', 0}, 3},
    {"ESC_v", {0x1B, 'v'}, 2},
    {"GS_dollar", {0x1D, '$', 0x10, 0}, 4},
    {"GS_paren_A", {0x1D, '(', 'A', 2, 0, 48, 48}, 7},
    {"GS_slash", {0x1D, '/', 0}, 3},
    {"GS_8_other", {0x1D, '8', 'M', 1, 0, 0, 0, 5}, 8},
    {"GS_colon", {0x1D, ':'}, 2},
    {"GS_T", {0x1D, 'T', 1}, 3},
    {"GS_backslash", {0x1D, '\\', 0x20, 0}, 4},
    {"GS_caret", {0x1D, '^', 1, 0, 0}, 5},
    {"GS_a", {0x1D, 'a', 0xFF}, 3},
    {"GS_b", {0x1D, 'b', 1}, 3},
    {"GS_c", {0x1D, 'c'}, 2},
    {"GS_r", {0x1D, 'r', 1}, 3},
    {"FS_bang", {0x1C, '!', 0x0C}, 3},
    {"FS_ampersand", {0x1C, '&'}, 2},
    {"FS_minus", {0x1C, '-', 1}, 3},
    {"FS_C", {0x1C, 'C', 1}, 3},
    {"FS_S", {0x1C, 'S', 1, 2}, 4},
    {"FS_W", {0x1C, 'W', 1}, 3},
    // Not in the table: measured by the rule of their class.
    {"unknown_ESC", {0x1B, 0x01}, 2},
    {"unknown_GS", {0x1D, 'z'}, 2},
    {"unknown_FS_paren", {0x1C, '(', 'A', 2, 0, 48, 48}, 7},
    {"unknown_ESC_paren", {0x1B, '(', 'A', 4, 0, 1, 2, 3, 4}, 9},
    {"BEL", {0x07}, 1},
};

INSTANTIATE_TEST_SUITE_P(EscPos, CommandLength, ::testing::ValuesIn(kLengths),
                         [](const auto& info) { return std::string(info.param.name); });

// Every row of the table is matched by at least one case above, so a length typed
// wrong in any row shows.
TEST(CommandTable, EveryRowHasALengthCase) {
    size_t count = 0;
    const CommandSpec* specs = CommandSpecs(&count);
    for (size_t row = 0; row < count; ++row) {
        const CommandSpec& spec = specs[row];
        bool covered = false;
        for (const LengthCase& c : kLengths) {
            bool needMore = false;
            if (FindCommandSpec(c.command.data(), c.command.size(), &needMore) == &spec) {
                covered = true;
            }
        }
        EXPECT_TRUE(covered) << spec.name << " has no length case";
    }
}

TEST(EscPosDecoder, OversizedImageIsDroppedNotBuffered) {
    // GS v 0 declaring 65535 x 65535 bytes: its head is logged, the rest is read and
    // dropped as it comes, and no byte of it is printed.
    const Bytes head = {0x1D, 'v', '0', 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EscPosDecoder decoder;
    std::vector<Command> out;
    decoder.Feed(head.data(), head.size(), out);
    const Bytes data(100000, 'A');
    decoder.Feed(data.data(), data.size(), out);
    decoder.FlushText(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, CommandKind::kSkipped);
    EXPECT_EQ(out[0].bytes, head);
    EXPECT_EQ(decoder.BytesSeen(), head.size() + data.size());
}

}  // namespace
}  // namespace posbench::vprinter
