/*
 * Checks how a scale's answers are built from the bytes fed to it, and how command-line arguments
 * become the settings that shape them. Feed gathers bytes until a CR completes a command, then
 * returns one request and reply pair for each completed command. State carries over between calls
 * on one responder, so the order of commands matters.
 */
#include "devices/virtual-scale/nci_responder.h"

#include <gtest/gtest.h>

#include "devices/virtual-scale/scale_options.h"

namespace {

TEST(NciResponder, AnswersEachCommandEndedByCr) {
    NciResponder scale(ScaleSettings{});
    // A request may arrive byte by byte.
    EXPECT_TRUE(scale.Feed("W").empty());
    auto exchanges = scale.Feed("\r");
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].request, "W\r");
    EXPECT_EQ(exchanges[0].reply,
              std::string("\x0A\x30\x31\x2E\x32\x33\x4C\x42\x0D\x0A\x30\x30\x0D\x03"));

    // Four commands in one Feed give four exchanges in the order sent. Q is answered with a
    // question mark, and Z changes later weights: W gave 01.23 above and gives 00.00 here.
    exchanges = scale.Feed("S\rQ\rZ\rW\r");
    ASSERT_EQ(exchanges.size(), 4u);
    EXPECT_EQ(exchanges[0].reply, "\nS00\r\x03");
    EXPECT_EQ(exchanges[1].reply, "\n?\r\x03");
    EXPECT_EQ(exchanges[2].reply, "\nS00\r\x03");
    EXPECT_EQ(exchanges[3].reply, "\n00.00LB\r\n00\r\x03") << "zeroed";
}

TEST(NciResponder, SettingsShapeTheReply) {
    ScaleSettings settings;
    settings.weight = "12.5";
    settings.unit = "KG";
    settings.status = "1X";
    // The filler runs through the alphabet and starts again: 28 bytes are A to Z followed by A and
    // B.
    settings.extra = 28;
    NciResponder scale(settings);
    const auto exchanges = scale.Feed("W\r");
    ASSERT_EQ(exchanges.size(), 1u);
    // The literal is split after \x03 because a hex escape takes in every hex digit that follows,
    // and A to F would be read as part of it.
    EXPECT_EQ(exchanges[0].reply,
              "\n12.5KG\r\n1X\r\x03"
              "ABCDEFGHIJKLMNOPQRSTUVWXYZAB");

    settings = ScaleSettings{};
    settings.silent = true;
    NciResponder silent(settings);
    // A silent scale still reports the exchange, with an empty reply.
    const auto none = silent.Feed("W\r");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].reply, "");

    settings = ScaleSettings{};
    settings.garbage = true;
    NciResponder noisy(settings);
    const auto noise = noisy.Feed("W\r");
    ASSERT_EQ(noise.size(), 1u);
    // Garbage keeps the length of the usual reply, 14 bytes, but not its content.
    EXPECT_EQ(noise[0].reply.size(), 14u);
    EXPECT_NE(noise[0].reply, "\n01.23LB\r\n00\r\x03");
}

TEST(ScaleOptions, CommandLine) {
    ScaleOptions options;
    std::string error;
    ASSERT_TRUE(ParseScaleOptions({"COM7", "--weight", "02.50", "--unit", "KG", "--status", "10",
                                   "--delay", "5", "--pause-after", "3", "--pause", "150",
                                   "--extra", "6", "--silent", "--garbage", "--hangup-after", "9"},
                                  options, error))
        << error;
    EXPECT_EQ(options.name, "COM7");
    EXPECT_EQ(options.settings.weight, "02.50");
    EXPECT_EQ(options.settings.unit, "KG");
    EXPECT_EQ(options.settings.status, "10");
    EXPECT_EQ(options.settings.delayMs, 5);
    EXPECT_EQ(options.settings.pauseAfter, 3);
    EXPECT_EQ(options.settings.pauseMs, 150);
    EXPECT_EQ(options.settings.extra, 6);
    EXPECT_TRUE(options.settings.silent);
    EXPECT_TRUE(options.settings.garbage);
    EXPECT_EQ(options.settings.hangupAfter, 9);

    // Rejected in turn: no port name, an option without a port name, two names, a one-character
    // status, a missing value, a negative delay, a number with trailing text, and an unknown
    // option.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--silent"},
        {"COM1", "COM2"},
        {"COM1", "--status", "0"},
        {"COM1", "--delay"},
        {"COM1", "--delay", "-4"},
        {"COM1", "--extra", "1x"},
        {"COM1", "--loud", "1"},
    };
    for (const auto& args : bad)
        EXPECT_FALSE(ParseScaleOptions(args, options, error)) << ::testing::PrintToString(args);
}

}  // namespace
