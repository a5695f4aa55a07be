/*
 * Checks the scale's request and reply logic without a terminal, and then its command line. Bytes
 * go into Feed, which keeps an unfinished request between calls and returns one exchange for each
 * request that a CR completes, with the reply shaped by ScaleSettings. A responder has state: a
 * zero request changes the weight that later requests report, so their order matters.
 * ParseScaleOptions fills the settings from arguments or returns false with a reason.
 */
#include "devices/virtual-scale/nci_responder.h"

#include <gtest/gtest.h>

#include "devices/virtual-scale/scale_options.h"

namespace {

using namespace posbench::vscale;

TEST(NciResponder, AnswersEachCommandEndedByCr) {
    NciResponder scale(ScaleSettings{});
    // A request may arrive byte by byte.
    EXPECT_TRUE(scale.Feed("W").empty());
    // The CR completes the W kept from the call before, so the exchange reports the whole request
    // and not just the last byte.
    auto exchanges = scale.Feed("\r");
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].request, "W\r");
    EXPECT_EQ(exchanges[0].reply,
              std::string("\x0A\x30\x31\x2E\x32\x33\x4C\x42\x0D\x0A\x30\x30\x0D\x03"));

    // Status and zero replies are LF, the status bytes, CR, ETX, with no letter.
    exchanges = scale.Feed("S\rQ\rH\rZ\rW\rH\r");
    // One call carrying six requests gives six exchanges in the order sent. Q is no known command
    // and gets a question mark. Z comes fourth, so the H before it still reports 01.230 and the W
    // and H after it report zeros.
    ASSERT_EQ(exchanges.size(), 6u);
    EXPECT_EQ(exchanges[0].reply, std::string("\x0A\x30\x30\x0D\x03"));
    EXPECT_EQ(exchanges[1].reply, "\n?\r\x03");
    EXPECT_EQ(exchanges[2].reply, "\n01.230LB\r\n00\r\x03") << "one more decimal";
    EXPECT_EQ(exchanges[3].reply, std::string("\x0A\x30\x30\x0D\x03"));
    EXPECT_EQ(exchanges[4].reply, "\n00.00LB\r\n00\r\x03") << "zeroed";
    EXPECT_EQ(exchanges[5].reply, "\n00.000LB\r\n00\r\x03");
}

TEST(NciResponder, HighResolutionOfAWholeNumberAndLongerStatus) {
    ScaleSettings settings;
    // The responder takes a weight without a decimal point, although the command line refuses one.
    // High resolution then has to add the point as well as the digit, giving 12.0, while W still
    // sends 12.
    settings.weight = "12";
    settings.unit = "KG";
    settings.status = "0?1";  // NCI scales may send more than two status bytes
    NciResponder scale(settings);
    const auto exchanges = scale.Feed("H\rS\rW\r");
    ASSERT_EQ(exchanges.size(), 3u);
    EXPECT_EQ(exchanges[0].reply, "\n12.0KG\r\n0?1\r\x03");
    EXPECT_EQ(exchanges[1].reply, "\n0?1\r\x03");
    EXPECT_EQ(exchanges[2].reply, "\n12KG\r\n0?1\r\x03");
}

// Zeroing replaces digit by digit and leaves the point where it is, so the reply keeps its length:
// 01234.56789 becomes 00000.00000.
TEST(NciResponder, ZeroClearsEveryDigitOfTheWeightAndKeepsItsShape) {
    ScaleSettings settings;
    settings.weight = "01234.56789";  // all ten digits
    NciResponder scale(settings);
    const auto exchanges = scale.Feed("Z\rW\r");
    ASSERT_EQ(exchanges.size(), 2u);
    EXPECT_EQ(exchanges[1].reply, "\n00000.00000LB\r\n00\r\x03");
}

TEST(NciResponder, SettingsShapeTheReply) {
    ScaleSettings settings;
    settings.weight = "12.5";
    settings.unit = "KG";
    settings.status = "1X";
    // The extra bytes follow the ETX and run through the alphabet, starting over after Z: 28 bytes
    // are A to Z and then AB.
    settings.extra = 28;
    NciResponder scale(settings);
    const auto exchanges = scale.Feed("W\r");
    ASSERT_EQ(exchanges.size(), 1u);
    // The literal is split after \x03 because a hexadecimal escape takes in as many hexadecimal
    // digits as follow, and the A of the extra bytes would become part of it.
    EXPECT_EQ(exchanges[0].reply,
              "\n12.5KG\r\n1X\r\x03"
              "ABCDEFGHIJKLMNOPQRSTUVWXYZAB");

    // Starting again from the defaults keeps the 28 extra bytes of the previous case out of this
    // one.
    settings = ScaleSettings{};
    settings.silent = true;
    NciResponder silent(settings);
    const auto none = silent.Feed("W\r");
    // A silent scale still reports the request it received. Only the reply is empty.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].reply, "");

    settings = ScaleSettings{};
    settings.garbage = true;
    NciResponder noisy(settings);
    const auto noise = noisy.Feed("W\r");
    ASSERT_EQ(noise.size(), 1u);
    // Garbage keeps the 14 bytes of the normal reply and changes what they hold, so a reader that
    // checks just the length is fooled.
    EXPECT_EQ(noise[0].reply.size(), 14u);
    EXPECT_NE(noise[0].reply, "\n01.23LB\r\n00\r\x03");
}

TEST(ScaleOptions, CommandLine) {
    ScaleOptions options;
    std::string error;
    // The options without a value, --silent and --garbage, stand between options that take one,
    // which shows that they do not swallow the argument after them.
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
    EXPECT_FALSE(options.line.network.serve) << "a pseudo-terminal unless asked";

    ASSERT_TRUE(ParseScaleOptions({"COM7", "--status", "2000"}, options, error)) << error;
    EXPECT_EQ(options.settings.status, "2000");

    // The network line: the scale's own line is 9600 7E1 unless --line says otherwise.
    ASSERT_TRUE(ParseScaleOptions({"COM7", "--rfc2217"}, options, error)) << error;
    EXPECT_TRUE(options.line.network.serve);
    EXPECT_EQ(options.line.network.port, 0);
    EXPECT_EQ(options.line.network.listenAddress, "127.0.0.1");
    EXPECT_EQ(posbench::line::Describe(options.line.network.line), "9600 7E1");
    EXPECT_FALSE(options.line.needDtr);
    ASSERT_TRUE(ParseScaleOptions(
        {"COM7", "--rfc2217=4001", "--listen", "::1", "--line", "19200,8,N,2", "--need-dtr"},
        options, error))
        << error;
    EXPECT_EQ(options.line.network.port, 4001);
    EXPECT_EQ(options.line.network.listenAddress, "::1");
    EXPECT_EQ(posbench::line::Describe(options.line.network.line), "19200 8N2");
    EXPECT_TRUE(options.line.needDtr);

    // Each list breaks one rule, among them no device name or two of them, a missing value, a
    // negative number, a number with a letter behind it, and a port one above 65535. A CR or LF in
    // the status is refused because those bytes frame the reply.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--silent"},
        {"COM1", "COM2"},
        {"COM1", "--status", "0"},
        {"COM1", "--delay"},
        {"COM1", "--delay", "-4"},
        {"COM1", "--extra", "1x"},
        {"COM1", "--loud", "1"},
        {"COM1", "-w"},
        // The weight: digits with one decimal point that fit the reply's field.
        {"COM1", "--weight", "9x9"},
        {"COM1", "--weight", "12"},
        {"COM1", "--weight", "1.2.3"},
        {"COM1", "--weight", "."},
        {"COM1", "--weight", "-1.23"},
        {"COM1", "--weight", "1234.56"},
        {"COM1", "--status", "0\r"},
        {"COM1", "--status", "\n0"},
        // What a pseudo-terminal cannot carry needs the network line.
        {"COM1", "--need-dtr"},
        {"COM1", "--line", "9600,8,N,1"},
        {"COM1", "--listen", "0.0.0.0"},
        {"COM1", "--rfc2217=65536"},
        {"COM1", "--rfc2217=x"},
        {"COM1", "--rfc2217", "--line", "9600,7,E"},
        {"COM1", "--rfc2217", "--listen", "localhost"},
    };
    for (const auto& args : bad)
        EXPECT_FALSE(ParseScaleOptions(args, options, error)) << ::testing::PrintToString(args);

    // The reason names what was wrong, not a consequence of it.
    const std::vector<std::pair<std::vector<std::string>, std::string>> reasons = {
        {{"COM1", "--bogus"}, "unknown option --bogus"},
        {{"COM1", "--bogus", "1"}, "unknown option --bogus"},
        {{"COM1", "--delay"}, "--delay needs a value"},
        {{"COM1", "--delay", "1.5"}, "--delay takes a whole number from 0 to 100000000, not 1.5"},
    };
    // With --bogus 1 the option has to be blamed and not the stray value. The error string is
    // reused, so each failing call must replace the text of the one before.
    for (const auto& [args, reason] : reasons) {
        EXPECT_FALSE(ParseScaleOptions(args, options, error));
        EXPECT_EQ(error, reason) << ::testing::PrintToString(args);
    }
    // The weight is kept as typed and not turned into a number, so the leading zero of 01.23 and
    // the closing point of 12345. survive. Six characters still fit, while the seven of 1234.56
    // are refused above.
    for (const char* weight : {"0.5", "01.23", "123.45", "12345."}) {
        EXPECT_TRUE(ParseScaleOptions({"COM1", "--weight", weight}, options, error)) << error;
        EXPECT_EQ(options.settings.weight, weight);
    }
}

}  // namespace
