// The devices a check is given: KIND:NAME words and list files.
#include "tools/posbench-devices/check_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>

#include "tests/support/user_locale.h"
#include "tools/posbench-devices/device_targets.h"

namespace posbench::devices {
namespace {

using ::testing::HasSubstr;

// Covers the split of a word into kind and name, and the words that must be refused.
TEST(CheckList, WordsNameAKindAndADevice) {
    DeviceToCheck device;
    std::string error;
    ASSERT_TRUE(ParseCheckWord("scale:COM7", device, error)) << error;
    EXPECT_EQ(device.kind, DeviceKind::kScale);
    EXPECT_EQ(device.name, "COM7");
    ASSERT_TRUE(ParseCheckWord("printer:LANE-12:2", device, error))
        << "only the first colon splits";
    EXPECT_EQ(device.kind, DeviceKind::kPrinter);
    EXPECT_EQ(device.name, "LANE-12:2");
    // In turn: no colon, no name, an unknown kind, a known kind in the wrong case, no kind, and
    // nothing at all.
    for (const char* bad : {"COM7", "scale:", "drawer:COM3", "Scale:COM7", ":COM7", ""}) {
        EXPECT_FALSE(ParseCheckWord(bad, device, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(CheckList, FilesHoldOneWordALineWithComments) {
    std::vector<DeviceToCheck> devices;
    std::string error;
    // Each line tries a different layout: a full-line comment, a trailing comment with a CRLF
    // ending, a blank line, leading spaces, a comment after a tab, and a last line with no line
    // end. The exact name COM7 expected below shows that the spaces before the # are dropped too.
    const char* text =
        "# store 12\n"
        "scale:COM7   # lane 1\r\n"
        "\n"
        "   printer:COM3\n"
        "\t# lane 2 is closed\n"
        "printer:COM4";
    ASSERT_TRUE(ParseCheckList(text, devices, error)) << error;
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, "COM7");
    EXPECT_EQ(devices[1].kind, DeviceKind::kPrinter);
    EXPECT_EQ(devices[2].name, "COM4");

    EXPECT_FALSE(ParseCheckList("scale:COM7\nscale:COM8 printer:COM3\n", devices, error));
    EXPECT_THAT(error, HasSubstr("2: one device a line"));
    EXPECT_FALSE(ParseCheckList("\n\nbogus\n", devices, error));
    EXPECT_THAT(error, HasSubstr("3: 'bogus' is not KIND:NAME"));
}

TEST(CheckList, ANameListedTwiceWhateverItsKindIsFound) {
    EXPECT_EQ(RepeatedName({{DeviceKind::kScale, "COM7"}, {DeviceKind::kPrinter, "COM3"}}), "");
    // The answer is the later spelling, com7 and not COM7, and a scale and a printer clash just as
    // two scales would.
    EXPECT_EQ(RepeatedName({{DeviceKind::kScale, "COM7"}, {DeviceKind::kPrinter, "com7"}}), "com7");
}

TEST(CheckList, NamesFoldAsTheNamespaceFoldsThemInATurkishLocaleToo) {
    // There, tolower('I') is not 'i'; the namespace folds ASCII only.
    posbench::testing::UserLocale turkish("tr_TR");
    ASSERT_TRUE(turkish.Built()) << "localedef (packages locales, libc-l10n) is needed";
    // UserLocale only sets the environment variables; this call makes the process adopt them. A
    // null result would mean the locale did not load, and the comparisons below would then prove
    // nothing about Turkish. The destructor of turkish goes back to the C locale, also when an
    // assertion leaves the test early.
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    EXPECT_EQ(RepeatedName({{DeviceKind::kPrinter, "PRINTER"}, {DeviceKind::kScale, "printer"}}),
              "printer");
    // Only ASCII folds: other bytes stand as they are.
    EXPECT_EQ(
        RepeatedName({{DeviceKind::kScale, "KASA\xC4\xB0"}, {DeviceKind::kScale, "kasa\xC4\xB1"}}),
        "");
}

}  // namespace
}  // namespace posbench::devices

namespace posbench::devices {
namespace {

// Two names are one device when their targets reach one device node; any other target
// (a network port, a path that is no device) stands only for itself.
TEST(DeviceIdentity, OnlyADeviceNodeIsKnownByItsNumber) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/posbench-identity-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::string link = dir + "/null-link", one = dir + "/one", two = dir + "/two";
    ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
    std::ofstream(one) << "1";
    std::ofstream(two) << "2";
    // Two different paths that reach one node, so comparing the path text would not be enough.
    EXPECT_EQ(DeviceIdentity(link), DeviceIdentity("/dev/null"));
    // Regular files are not device nodes, so each must stand for its own path. An identity built
    // from a device number alone could make these two equal.
    EXPECT_NE(DeviceIdentity(one), DeviceIdentity(two));
    EXPECT_NE(DeviceIdentity("tcp://192.0.2.10:9100"), DeviceIdentity("tcp://192.0.2.11:9100"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace posbench::devices
