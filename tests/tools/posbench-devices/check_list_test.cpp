// The devices a check is given: KIND:NAME words and list files.
#include "tools/posbench-devices/check_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>

#include "tests/support/user_locale.h"

namespace posbench::devices {
namespace {

using ::testing::HasSubstr;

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
    for (const char* bad : {"COM7", "scale:", "drawer:COM3", "Scale:COM7", ":COM7", ""}) {
        EXPECT_FALSE(ParseCheckWord(bad, device, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(CheckList, FilesHoldOneWordALineWithComments) {
    std::vector<DeviceToCheck> devices;
    std::string error;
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
    EXPECT_EQ(RepeatedName({{DeviceKind::kScale, "COM7"}, {DeviceKind::kPrinter, "com7"}}), "com7");
}

TEST(CheckList, NamesFoldAsTheNamespaceFoldsThemInATurkishLocaleToo) {
    // There, tolower('I') is not 'i'; the namespace folds ASCII only.
    posbench::testing::UserLocale turkish("tr_TR");
    ASSERT_TRUE(turkish.Built()) << "localedef (packages locales, libc-l10n) is needed";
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
