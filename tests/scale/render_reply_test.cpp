/*
 * Checks the path from a reply's raw bytes to what the dialog can show. RenderReply walks the
 * bytes once and yields the text for the chosen view, the bytes it walked and whether it stopped
 * on ETX. DecodeScaleStatus then reads the status from the walked bytes, not from the text, and
 * ScaleStatusText gives its wording.
 */
#include "scale/render_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scale/scale_status.h"

namespace {

using namespace posbench::scale;

using Bytes = std::vector<std::uint8_t>;

const Bytes kWorkedExample = {0x0A, 0x30, 0x31, 0x2E, 0x32, 0x33, 0x4C,
                              0x42, 0x0D, 0x0A, 0x30, 0x30, 0x0D, 0x03};

// One reply with its expected rendering in both views. The walked bytes include a closing ETX but
// leave out a zero byte: 31 03 32 0A walks to 31 03, while 31 00 32 03 walks to 31 alone and does
// not count as ended on ETX.
struct Case {
    const char* what;
    Bytes bytes;
    std::string hex;
    std::string verbose;
    std::string walked;
    bool etx;
};

// In the verbose view a printable byte becomes a blank and the character, so 20h shows as two
// blanks. Control codes appear by name between angle brackets, 7Fh is copied as it is, and bytes
// from 80h up keep their hexadecimal form.
const Case kCases[] = {
    {"worked example", kWorkedExample, " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 30h 0Dh 03h",
     " < LF > 0 1 . 2 3 L B < CR > < LF > 0 0 < CR > < ETX >", std::string("\n01.23LB\r\n00\r\x03"),
     true},
    {"first byte zero", {0x00, 0x0A, 0x03}, "", "", "", false},
    {"no bytes", {}, "", "", "", false},
    {"cut at 16 bytes, no ETX",
     {0x0A, 0x30, 0x31, 0x2E, 0x32, 0x33, 0x4C, 0x42, 0x0D, 0x0A, 0x30, 0x30, 0x0D, 0x41, 0x42,
      0x43, 0x00, 0x00},
     " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 30h 0Dh 41h 42h 43h",
     " < LF > 0 1 . 2 3 L B < CR > < LF > 0 0 < CR > A B C",
     std::string("\n01.23LB\r\n00\rABC"),
     false},
    {"bytes after ETX", {0x31, 0x03, 0x32, 0x0A}, " 31h 03h", " 1 < ETX >", "1\x03", true},
    {"ETX alone", {0x03}, " 03h", " < ETX >", "\x03", true},
    {"zero byte inside", {0x31, 0x00, 0x32, 0x03}, " 31h", " 1", "1", false},
    {"high bytes", {0x80, 0xFF, 0xB0}, " 80h FFh B0h", " 80h FFh B0h", "\x80\xFF\xB0", false},
    {"blank, DEL and the ends of the printable range",
     {0x20, 0x7F, 0x7E, 0x21},
     " 20h 7Fh 7Eh 21h",
     "   \x7F ~ !",
     " \x7F~!",
     false},
    {"control names, the odd ones included",
     {0x01, 0x02, 0x05, 0x09, 0x1B, 0x1F},
     " 01h 02h 05h 09h 1Bh 1Fh",
     " < SOH > < STX > < ENG > < HT > < ESC > < VS >",
     "\x01\x02\x05\x09\x1B\x1F",
     false},
};

TEST(RenderReply, BothViewsOfEachReply) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const RenderedReply hex = RenderReply(c.bytes, HexView);
        const RenderedReply verbose = RenderReply(c.bytes, VerboseView);
        EXPECT_EQ(hex.text, c.hex);
        EXPECT_EQ(verbose.text, c.verbose);
        // The view changes only the text.
        EXPECT_EQ(hex.walked, c.walked);
        EXPECT_EQ(verbose.walked, c.walked);
        EXPECT_EQ(hex.endedOnEtx, c.etx);
        EXPECT_EQ(verbose.endedOnEtx, c.etx);
        // The status depends only on the walked bytes, so switching the view must not change it.
        EXPECT_EQ(DecodeScaleStatus(hex.walked), DecodeScaleStatus(verbose.walked));
        // CR and LF are spelled out by name, so the verbose text holds no raw line break.
        EXPECT_EQ(verbose.text.find_first_of("\r\n"), std::string::npos);
    }
}

TEST(RenderReply, EveryControlCodeByName) {
    const char* const names[32] = {nullptr, "SOH", "STX", "ETX", "EOT", "ENG", "ACK", "BEL",
                                   "BS",    "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                   "DLE",   "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                   "CAN",   "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "VS"};
    // Starts at 1 because a zero byte ends the walk and has no name; its table entry is a null
    // pointer.
    for (std::uint8_t code = 1; code < 32; ++code) {
        const Bytes bytes = {code};
        // The cast makes a failure message print the code as a number; a uint8_t would print as a
        // character.
        EXPECT_EQ(RenderReply(bytes, VerboseView).text, std::string(" < ") + names[code] + " >")
            << int(code);
    }
}

TEST(RenderReply, WalkStopsAfter257Bytes) {
    // Of 300 bytes 257 are walked, and each A takes two characters in the verbose view, giving
    // 514.
    const Bytes longReply(300, 0x41);
    const RenderedReply reply = RenderReply(longReply, VerboseView);
    EXPECT_EQ(reply.walked, std::string(257, 'A'));
    EXPECT_EQ(reply.text.size(), 257u * 2);
    EXPECT_FALSE(reply.endedOnEtx);

    // With 256 bytes before it, the ETX is the 257th and last byte walked. One more byte in front
    // moves it past the limit, and the reply no longer counts as ended.
    Bytes etxAtLimit(256, 0x41);
    etxAtLimit.push_back(0x03);
    EXPECT_TRUE(RenderReply(etxAtLimit, HexView).endedOnEtx);
    etxAtLimit.insert(etxAtLimit.begin(), 0x41);
    EXPECT_FALSE(RenderReply(etxAtLimit, HexView).endedOnEtx) << "ETX at position 257";
}

TEST(RenderReply, UnknownViewShowsHexadecimal) {
    // The value 1 stands for a view that is neither of the two named ones; it must fall back to
    // hexadecimal.
    EXPECT_EQ(RenderReply(kWorkedExample, static_cast<ViewMode>(1)).text,
              RenderReply(kWorkedExample, HexView).text);
}

TEST(ScaleStatus, PairAfterTheLastLineFeed) {
    // The status is the two characters right after the last LF. Without an LF, or with fewer than
    // two characters after it, the result is None; "\n00" is already enough for Ok. Pairs outside
    // the five known ones, such as 11 or 03, also give None.
    struct {
        std::string walked;
        ScaleStatus status;
    } const rows[] = {
        {"\n01.23LB\r\n00\r\x03", ScaleStatus::Ok},
        {"\n01.23LB\r\n01\r\x03", ScaleStatus::UnderCapacity},
        {"\n01.23LB\r\n02\r\x03", ScaleStatus::OverCapacity},
        {"\n01.23LB\r\n10\r\x03", ScaleStatus::Motion},
        {"\n01.23LB\r\n20\r\x03", ScaleStatus::AtZero},
        {"\n01.23LB\r\n11\r\x03", ScaleStatus::None},
        {"\n01.23LB\r\n12\r\x03", ScaleStatus::None},
        {"\n01.23LB\r\n03\r\x03", ScaleStatus::None},
        {"\n10\r\n11\r\x03", ScaleStatus::None},  // only the last LF counts
        {"\n11\r\n10\r\x03", ScaleStatus::Motion},
        {"\x03", ScaleStatus::None},
        {"\n\x03", ScaleStatus::None},  // the pair is ETX and a zero byte
        {"01.23LB\r00\r\x03", ScaleStatus::None},
        {"\n0", ScaleStatus::None},
        {"\n00", ScaleStatus::Ok},
        {"", ScaleStatus::None},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DecodeScaleStatus(row.walked), row.status)
            << ::testing::PrintToString(row.walked);
}

TEST(ScaleStatus, TextsOfTheFiveStatuses) {
    struct {
        ScaleStatus status;
        const char* text;
        std::size_t length;
    } const rows[] = {
        {ScaleStatus::Ok, "--- O K ---", 11},
        {ScaleStatus::UnderCapacity, "_____ Under Capacity ____", 25},
        {ScaleStatus::OverCapacity, "~~~~- Over Capacity -~~~~", 25},
        {ScaleStatus::Motion, "/\\/\\/\\- Motion -/\\/\\/\\", 22},
        {ScaleStatus::AtZero, "*--- Scale at Zero ---*", 23},
    };
    for (const auto& row : rows) {
        // Stops the test on a null text, since building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(ScaleStatusText(row.status), nullptr);
        EXPECT_EQ(std::string(ScaleStatusText(row.status)), row.text);
        EXPECT_EQ(std::string(ScaleStatusText(row.status)).size(), row.length);
    }
    // None has no text at all, so a caller must check for null before using the result.
    EXPECT_EQ(ScaleStatusText(ScaleStatus::None), nullptr);
}

}  // namespace
