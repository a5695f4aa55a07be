// The device namespace: which names stand for which devices.
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <thread>

#include "platform/comm/posix/serial_device_scan.h"
#include "tests/support/pty_device.h"
#include "tests/support/user_locale.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each test an open pseudo-terminal. Its slave path exists as long as pty_ lives, so entries
// that lead there count as present.
class DeviceNamespace : public PrivateNamespaceTest {
  protected:
    void SetUp() override {
        PrivateNamespaceTest::SetUp();
        std::string error;
        pty_ = PtyPair::Open(&error);
        ASSERT_TRUE(pty_) << error;
    }
    std::optional<PtyPair> pty_;
};

TEST_F(DeviceNamespace, APrivateNamespaceHoldsOnlyItsOwnEntries) {
    EXPECT_TRUE(IsPrivateNamespace());
    EXPECT_EQ(DeviceNamespaceDir(), dir_);
    EXPECT_THAT(ListDevices(), IsEmpty());  // not even the machine's own ports
    ASSERT_TRUE(RegisterDevice("COM3", pty_->SlavePath(), nullptr));
    EXPECT_THAT(ListDevices(), ElementsAre("COM3"));
}

TEST_F(DeviceNamespace, NamesMatchWithoutRegardToCase) {
    ASSERT_TRUE(RegisterDevice("COM3", pty_->SlavePath(), nullptr));
    EXPECT_EQ(ResolveDevice("com3"), pty_->SlavePath());
    EXPECT_EQ(ResolveDevice("CoM3"), pty_->SlavePath());
    // Registering another spelling replaces the entry rather than adding a second one.
    ASSERT_TRUE(RegisterDevice("com3", pty_->SlavePath(), nullptr));
    // The newer spelling is the one listed, and the removal below finds it through the older one.
    EXPECT_THAT(ListDevices(), ElementsAre("com3"));
    EXPECT_TRUE(UnregisterDevice("COM3"));
    EXPECT_THAT(ListDevices(), IsEmpty());
    EXPECT_EQ(ResolveDevice("com3"), std::nullopt);
}

TEST_F(DeviceNamespace, NamesMatchWithoutRegardToCaseInATurkishLocaleToo) {
    // There, tolower('I') is not 'i'.
    posbench::testing::UserLocale turkish("tr_TR");
    ASSERT_TRUE(turkish.Built()) << "localedef (packages locales, libc-l10n) is needed";
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    ASSERT_TRUE(RegisterDevice("PRINTER", pty_->SlavePath(), nullptr));
    ASSERT_TRUE(RegisterDevice("printer2", pty_->SlavePath(), nullptr));
    // Each name is looked up in the opposite case from its registration, so both directions of
    // folding are needed. Both names contain the letter that Turkish rules treat differently.
    EXPECT_EQ(ResolveDevice("printer"), pty_->SlavePath());
    EXPECT_EQ(ResolveDevice("PRINTER2"), pty_->SlavePath());
    EXPECT_THAT(ListDevices(), ElementsAre("PRINTER", "printer2"));
}

TEST_F(DeviceNamespace, AnEntryWhoseTargetIsGoneIsNotListed) {
    // Registering does not ask whether the target exists. The entry is accepted here, and it is
    // listing and resolving that pass over it.
    ASSERT_TRUE(RegisterDevice("COM4", root_ + "/unplugged", nullptr));
    ASSERT_TRUE(RegisterDevice("COM5", pty_->SlavePath(), nullptr));
    EXPECT_THAT(ListDevices(), ElementsAre("COM5"));
    EXPECT_EQ(ResolveDevice("COM4"), std::nullopt);
}

TEST_F(DeviceNamespace, OfTwoSpellingsOfANameThePresentOneStands) {
    // Made by hand: the namespace itself never keeps two spellings.
    std::filesystem::create_directories(dir_);
    // An entry is a symbolic link in the namespace folder, from the device name to its target,
    // which is why links made by hand count as entries. COM3 leads nowhere and com3 to the
    // pseudo-terminal, so even a look-up of "COM3" has to end at com3.
    std::filesystem::create_symlink(root_ + "/unplugged", dir_ + "/COM3");
    std::filesystem::create_symlink(pty_->SlavePath(), dir_ + "/com3");
    EXPECT_THAT(ListDevices(), ElementsAre("com3"));
    EXPECT_EQ(ResolveDevice("COM3"), pty_->SlavePath());
    const std::vector<DeviceEntry> entries = ListDeviceEntries();
    // The dead spelling is left out of the detailed list as well, not reported as an absent
    // device.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].target, pty_->SlavePath());
    EXPECT_TRUE(entries[0].present);
    EXPECT_FALSE(entries[0].automatic);
}

TEST_F(DeviceNamespace, AFolderThatHasBeenStillIsLookedUpAnewOnceItChanges) {
    // Names of a folder unchanged for two seconds are kept for later look-ups; every
    // change to the folder must still be seen at once.
    std::string error;
    std::optional<PtyPair> other = PtyPair::Open(&error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(RegisterDevice("COM7", pty_->SlavePath(), nullptr));
    ASSERT_TRUE(RegisterDevice("COM8", pty_->SlavePath(), nullptr));
    // Longer than the two seconds after which a folder counts as unchanged, so the next look-up
    // may keep what it reads.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(ResolveDevice("com7"), pty_->SlavePath());  // read and kept

    // The name stays and its target alone changes, so comparing names would not be enough to
    // notice it.
    ASSERT_TRUE(RegisterDevice("COM7", other->SlavePath(), nullptr));
    EXPECT_EQ(ResolveDevice("COM7"), other->SlavePath()) << "a replaced entry";
    ASSERT_TRUE(RegisterDevice("COM9", pty_->SlavePath(), nullptr));
    EXPECT_EQ(ResolveDevice("COM9"), pty_->SlavePath()) << "a new entry";
    ASSERT_TRUE(UnregisterDevice("COM8"));
    EXPECT_EQ(ResolveDevice("COM8"), std::nullopt) << "a removed entry";
    std::filesystem::create_symlink(other->SlavePath(), dir_ + "/com9");
    // Both targets exist here, so presence cannot decide between COM9 and com9 as it does where
    // one link is dead.
    EXPECT_EQ(ResolveDevice("COM9"), pty_->SlavePath()) << "the first spelling stands";
}

TEST_F(DeviceNamespace, ManyLookUpsAtOnceOfAStillFolderEachFindTheirOwnEntry) {
    // The first look-ups of a folder to be kept come all at once when a program opens
    // many devices together: one reads the folder, the others wait for what it keeps.
    constexpr int kNames = 48;
    // Network addresses give 48 different targets without opening 48 pseudo-terminals. Name i
    // leads to port 4000 + i, so COM3 has 4003, and a look-up that got another name's answer
    // shows.
    auto target = [](int i) { return "rfc2217://127.0.0.1:" + std::to_string(4000 + i); };
    for (int i = 0; i < kNames; ++i)
        ASSERT_TRUE(RegisterDevice("COM" + std::to_string(i), target(i), nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // Sized before the threads start, because growing it would move the elements under them. Each
    // thread writes its own element, so no lock is needed, and the joins below come before the
    // first read.
    std::vector<std::optional<std::string>> found(kNames + 1);
    std::vector<std::thread> lookups;
    for (int i = 0; i <= kNames; ++i)  // the last name is not there
        lookups.emplace_back([&found, i] { found[i] = ResolveDevice("com" + std::to_string(i)); });
    for (std::thread& lookup : lookups) lookup.join();
    for (int i = 0; i < kNames; ++i) EXPECT_EQ(found[i], target(i)) << i;
    EXPECT_EQ(found[kNames], std::nullopt);
    // What was kept still gives way to a change.
    ASSERT_TRUE(UnregisterDevice("COM3"));
    EXPECT_EQ(ResolveDevice("COM3"), std::nullopt);
    // Dropping COM3 must not disturb its neighbours: COM4 still leads to port 4004.
    EXPECT_EQ(ResolveDevice("COM4"), target(4));
}

TEST_F(DeviceNamespace, NamesAreListedInNumberOrder) {
    // Plain text order would put COM10 before COM2, and the lower-case com1 after LPT1.
    for (const char* name : {"COM10", "LPT1", "COM2", "com1"}) {
        ASSERT_TRUE(RegisterDevice(name, pty_->SlavePath(), nullptr));
    }
    EXPECT_THAT(ListDevices(), ElementsAre("com1", "COM2", "COM10", "LPT1"));
}

TEST_F(DeviceNamespace, NamesThatCouldReachOutsideNameNoDevice) {
    // A device right beside the namespace, which a path-like name would reach.
    std::filesystem::create_symlink(pty_->SlavePath(), root_ + "/COM6");
    ASSERT_TRUE(RegisterDevice("COM6", pty_->SlavePath(), nullptr));
    // The length is given so that the string keeps the zero byte and the x behind it. Code that
    // stops at the zero would read it as the valid name COM6.
    const std::string withNul("COM6\0x", 6);
    // COM6 exists both inside the namespace and beside it, so a name that is cut short, cleaned up
    // or followed as a path would find a device instead of failing.
    for (const std::string& name :
         {std::string(""), std::string("."), std::string(".."), std::string("../COM6"),
          std::string("..\\COM6"), std::string("a/COM6"), std::string("COM..6"), withNul,
          std::string("/dev/ptmx")}) {
        EXPECT_FALSE(IsValidDeviceName(name)) << name;
        EXPECT_EQ(ResolveDevice(name), std::nullopt) << name;
        EXPECT_FALSE(RegisterDevice(name, pty_->SlavePath(), nullptr)) << name;
    }
    // The refused registrations left nothing behind.
    EXPECT_THAT(ListDevices(), ElementsAre("COM6"));
}

TEST_F(DeviceNamespace, TheDefaultNamespaceFollowsTheConfigurationDirectory) {
    ::unsetenv("POSBENCH_DEVICES");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string, because the setenv below may invalidate the pointer from getenv. An
    // unset variable is kept apart from an empty one, so that the end of the test can restore
    // either.
    const std::optional<std::string> savedConfig =
        oldConfig ? std::optional<std::string>(oldConfig) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    EXPECT_FALSE(IsPrivateNamespace());
    EXPECT_EQ(DeviceNamespaceDir(), root_ + "/posbench/devices");

    // Explicit entries win over the machine's own ports, which are listed after them.
    ASSERT_TRUE(RegisterDevice("COM1", pty_->SlavePath(), nullptr));
    EXPECT_EQ(ResolveDevice("COM1"), pty_->SlavePath());
    std::vector<std::string> expected = {"COM1"};
    // The machine's ports differ from one machine to the next, so the expected list is built from
    // the same scan. A scanned COM1 is left out, since the explicit entry hides it, and so is a
    // port whose node does not exist.
    for (const ScannedSerialDevice& device : ScanSerialDevices()) {
        if (device.name != "COM1" && access(device.node.c_str(), F_OK) == 0) {
            expected.push_back(device.name);
        }
    }
    EXPECT_EQ(ListDevices(), expected);

    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    // The XDG rules call for an absolute path here, so a relative value is ignored and does not
    // become part of the folder.
    EXPECT_EQ(DeviceNamespaceDir().find("relative"), std::string::npos);
    if (savedConfig) {
        ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace posbench::comm::testing
