// The entry a virtual device makes for its line: never over another's, and at the end
// only its own link is removed.
#include "devices/line/device_name.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/comm/device_namespace.h"
#include "tests/support/private_namespace.h"

namespace posbench::line {
namespace {

namespace fs = std::filesystem;
using posbench::testing::PrivateNamespace;

std::string LinkOf(const std::string& path) {
    // An entry that is missing or no link gives "", because this overload reports through `code`
    // and does not throw.
    std::error_code code;
    return fs::read_symlink(path, code).string();
}

TEST(DeviceName, TakesAFreeNameAndGivesBackOnlyItsOwnLink) {
    PrivateNamespace names;
    DeviceName entry;
    std::string error;
    ASSERT_EQ(entry.Make("COM3", "/dev/null", &error), DeviceName::Made::kMade) << error;
    EXPECT_EQ(LinkOf(names.dir + "/COM3"), "/dev/null");
    EXPECT_TRUE(entry.Remove());
    // `is_symlink` looks at the entry itself and does not follow it, so a link left behind would
    // be seen wherever it points.
    EXPECT_FALSE(fs::is_symlink(names.dir + "/COM3"));
    EXPECT_FALSE(entry.Remove()) << "once";

    // Made again by someone else meanwhile: that entry stays.
    ASSERT_EQ(entry.Make("COM3", "/dev/null", &error), DeviceName::Made::kMade) << error;
    // Registering replaces the link under the same name. `entry` still counts as made, so `Remove`
    // has to compare the link's target with its own before it takes anything away.
    ASSERT_TRUE(posbench::comm::RegisterDevice("COM3", "/dev/zero", &error)) << error;
    EXPECT_FALSE(entry.Remove());
    EXPECT_EQ(LinkOf(names.dir + "/COM3"), "/dev/zero");
}

TEST(DeviceName, AnyEntryOfTheNameHoldsIt) {
    PrivateNamespace names;
    std::string error;
    // The entries differ in case from the names asked below, once lower against upper and once the
    // other way round.
    ASSERT_TRUE(posbench::comm::RegisterDevice("com3", "/dev/zero", &error)) << error;
    // A folder has no target to show, so its refusal names the path and offers no remove command.
    fs::create_directories(names.dir + "/LPT1");
    const struct {
        const char* name;
        std::string reason;
    } cases[] = {
        {"COM3",
         "COM3 is taken: the entry com3 -> /dev/zero is there already "
         "(posbench-devices remove com3 removes it); choose another name"},
        {"lpt1", "lpt1 is taken: " + names.dir +
                     "/LPT1 is there already and names no device; "
                     "choose another name"},
    };
    for (const auto& c : cases) {
        DeviceName entry;
        EXPECT_EQ(entry.Make(c.name, "/dev/null", &error), DeviceName::Made::kTaken) << c.name;
        EXPECT_EQ(error, c.reason);
        EXPECT_FALSE(entry.IsMade());
    }
    EXPECT_EQ(LinkOf(names.dir + "/com3"), "/dev/zero");
    // The refused `Make` must not add a second entry in the spelling that was asked.
    EXPECT_FALSE(fs::exists(names.dir + "/COM3"));
}

TEST(DeviceName, ARemovalNeverLeavesTheNamespace) {
    PrivateNamespace names;
    fs::create_directories(names.dir);
    fs::create_symlink("/dev/null", names.root + "/outside");
    // The target given is the one the link really has, so only the check of the name can stop this
    // removal.
    EXPECT_FALSE(posbench::comm::ReleaseDeviceName("../outside", "/dev/null"));
    EXPECT_TRUE(fs::is_symlink(names.root + "/outside"));
}

}  // namespace
}  // namespace posbench::line
