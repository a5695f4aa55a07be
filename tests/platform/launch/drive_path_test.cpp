/*
 * Checks the text handling that comes before a program start: turning a drive C path into a path
 * under a root directory, choosing that root from environment variables, and cutting a parameter
 * string into arguments. The mapping and splitting tests are tables of input and expected result,
 * and a failure prints the input. The roots are made-up paths, so the results depend on text and
 * variables and not on what the disk holds.
 */
#include "platform/launch/drive_path.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/launch/launch.h"
#include "platform/launch/parameter_split.h"

namespace posbench::launch {
namespace {

// Both slashes separate, repeated and trailing ones vanish, and a "." part is dropped. Dots inside
// a longer name, or three of them, are an ordinary name, so a check for ".." has to compare whole
// parts.
TEST(MapDriveCPath, MapsDriveCPathsUnderTheRoot) {
    const std::string root = "/srv/drive_c";
    const struct {
        const char* windows;
        const char* mapped;
    } cases[] = {
        {"c:\\pos\\drovak.exe", "/srv/drive_c/pos/drovak.exe"},
        {"C:\\pos\\drovak.exe", "/srv/drive_c/pos/drovak.exe"},
        {"c:\\POS\\Drovak.EXE", "/srv/drive_c/POS/Drovak.EXE"},  // only the drive ignores case
        {"c:/pos/drovak.exe", "/srv/drive_c/pos/drovak.exe"},
        {"c:\\pos", "/srv/drive_c/pos"},
        {"c:\\pos\\", "/srv/drive_c/pos"},
        {"c:\\", "/srv/drive_c"},
        {"c:\\\\pos\\.\\drovak.exe", "/srv/drive_c/pos/drovak.exe"},
        {"c:\\pos\\my..file.exe", "/srv/drive_c/pos/my..file.exe"},
        {"c:\\pos\\...", "/srv/drive_c/pos/..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapDriveCPath(c.windows, root), std::optional<std::string>(c.mapped))
            << c.windows;
    }
    // A root that already ends in a slash must not yield a double slash.
    EXPECT_EQ(MapDriveCPath("c:\\pos", "/srv/drive_c/"),
              std::optional<std::string>("/srv/drive_c/pos"));
}

TEST(MapDriveCPath, RefusesWhatWouldLeaveTheRootOrIsNotOnDriveC) {
    // A ".." part is refused even where it would stay inside the root: "c:\pos\.." would only lead
    // back to the root itself. "c:" alone is refused too, while "c:\" maps to the root.
    const char* const refused[] = {
        "c:\\pos\\..\\..\\etc\\passwd",
        "c:\\..\\drovak.exe",
        "c:/pos/../../bin/sh",
        "c:\\pos\\..",
        "d:\\pos\\drovak.exe",
        "c:pos\\drovak.exe",  // relative to a current directory of drive C
        "\\pos\\drovak.exe",
        "pos\\drovak.exe",
        "/bin/sh",
        "c:",
        "",
    };
    for (const char* path : refused)
        EXPECT_EQ(MapDriveCPath(path, "/srv/drive_c"), std::nullopt) << path;
    // With an empty root the result would be "/pos", a path in the real file system, so the
    // mapping has to refuse.
    EXPECT_EQ(MapDriveCPath("c:\\pos", ""), std::nullopt) << "no root";
}

class DriveCRootTest : public ::testing::Test {
  protected:
    // Starting with all three unset keeps the settings of the machine running the tests out of the
    // results.
    void SetUp() override {
        for (const char* name : {"POSBENCH_DRIVE_C", "XDG_DATA_HOME", "HOME"}) unsetenv(name);
    }
};

// The variables are added from the weakest to the strongest, so each step shows the new one
// overriding those set before. POSBENCH_DRIVE_C is the root itself, while the other two get a path
// appended.
TEST_F(DriveCRootTest, FollowsTheVariablesInOrder) {
    setenv("HOME", "/home/tech", 1);
    EXPECT_EQ(DriveCRoot(), "/home/tech/.local/share/posbench/drive_c");
    setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
    EXPECT_EQ(DriveCRoot(), "/home/tech/.local/share/posbench/drive_c");
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(DriveCRoot(), "/data/posbench/drive_c");
    setenv("POSBENCH_DRIVE_C", "/bench/c", 1);
    EXPECT_EQ(DriveCRoot(), "/bench/c");
    setenv("POSBENCH_DRIVE_C", "", 1);  // empty counts as unset
    EXPECT_EQ(DriveCRoot(), "/data/posbench/drive_c");
}

TEST_F(DriveCRootTest, IsEmptyWithNowhereToPutIt) {
    EXPECT_EQ(DriveCRoot(), "");
}

// Quotes group blanks and vanish, also in the middle of a word: x"y z"w is the one argument "xy
// zw". A pair of quotes alone gives one empty argument, whereas blanks alone give none.
TEST(SplitParameters, BlanksSeparateAndQuotesGroup) {
    using Args = std::vector<std::string>;
    const struct {
        const char* parameters;
        Args arguments;
    } cases[] = {
        {"1", {"1"}},
        {"", {}},
        {"   ", {}},
        {"1 2", {"1", "2"}},
        {" \t1\t  2 ", {"1", "2"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"\"", {""}},
        {"it's", {"it's"}},
        {"$(rm -rf /);|&", {"$(rm", "-rf", "/);|&"}},  // no shell: plain text
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitParameters(c.parameters), c.arguments) << c.parameters;
}

}  // namespace
}  // namespace posbench::launch
