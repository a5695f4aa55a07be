// A scale's answer as the check reads it: the tool's own decoding of the status, and the
// weight and unit from the first line.
#include "tools/posbench-devices/scale_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace posbench::devices {
namespace {

// weight and unit are the text as the scale sent it, so "01.23" keeps its leading zero and "kg"
// its case.
struct ReadingCase {
    const char* rule;
    std::string reply;
    ScaleStatus status;
    const char* weight;
    const char* unit;
    bool inError;
};

// The two digits after the weight line select the status: 00 ok, 10 motion, 20 at zero, 01 under
// and 02 over capacity. Only the two capacity states count as errors; an unknown pair such as 11
// gives None but keeps weight and unit. In a status reply alone the digits are themselves the
// first line, so "00" comes back as the weight.
const ReadingCase kCases[] = {
    {"a weight", "\n01.23LB\r\n00\r\x03", ScaleStatus::Ok, "01.23", "LB", false},
    {"kilograms with blanks", "\n  1.500 kg\r\n00\r\x03", ScaleStatus::Ok, "1.500", "kg", false},
    {"a negative weight at zero", "\n-0.01LB\r\n20\r\x03", ScaleStatus::AtZero, "-0.01", "LB",
     false},
    {"motion is no error", "\n01.23LB\r\n10\r\x03", ScaleStatus::Motion, "01.23", "LB", false},
    {"under capacity", "\n00.00LB\r\n01\r\x03", ScaleStatus::UnderCapacity, "00.00", "LB", true},
    {"over capacity", "\n99.99LB\r\n02\r\x03", ScaleStatus::OverCapacity, "99.99", "LB", true},
    {"a status reply alone", "\n00\r\x03", ScaleStatus::Ok, "00", "", false},
    {"a pair the tool does not know", "\n01.23LB\r\n11\r\x03", ScaleStatus::None, "01.23", "LB",
     false},
    {"cut before its ETX: not decoded", "\n01.23LB\r\n00\r", ScaleStatus::None, "", "", false},
    {"a zero byte ends the reply",
     std::string("\n01.2\0"
                 "3LB\r\n00\r\x03",
                 14),
     ScaleStatus::None, "", "", false},
};

TEST(ScaleReading, RepliesDecodeAsTheToolDecodesThem) {
    for (const ReadingCase& c : kCases) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.reply.data());
        // The size travels with the pointer because a reply is raw bytes, not a C string.
        const ScaleReading reading = ReadScaleReply({bytes, c.reply.size()});
        EXPECT_EQ(reading.status, c.status) << c.rule;
        EXPECT_EQ(reading.weight, c.weight) << c.rule;
        EXPECT_EQ(reading.unit, c.unit) << c.rule;
        EXPECT_EQ(reading.InError(), c.inError) << c.rule;
    }
}

// Each byte is shown after a blank, control bytes by name: "\n1" becomes " < LF > 1".
TEST(ScaleReading, ShowsTheReplyInTheVerboseView) {
    const std::string reply = "\n1LB\r\n00\r\x03";
    const ScaleReading reading =
        ReadScaleReply({reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()});
    EXPECT_EQ(reading.shown, " < LF > 1 L B < CR > < LF > 0 0 < CR > < ETX >");
    // StatusWord() is compared as text; a plain EXPECT_EQ with the literal would compare pointers.
    EXPECT_STREQ(reading.StatusWord(), "ok");
}

}  // namespace
}  // namespace posbench::devices
