// The namespace as a device-name list, and the platform family that keeps one.
#include <cstring>

#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

// The fixture starts with COM7 already registered on the pseudo-terminal. The first test finds
// that name in the list without adding it, and the empty-namespace test has to remove it.
class DosDevices : public PtyDevice {};

TEST_F(DosDevices, ListsEveryNameEndedByZeroWithAnEmptyNameAfterTheLast) {
    ASSERT_TRUE(RegisterDevice("COM12", pty_->SlavePath(), nullptr));
    ASSERT_TRUE(RegisterDevice("LPT1", pty_->SlavePath(), nullptr));
    // COM3 points to a path that does not exist, and the expected list leaves it out: a name can
    // be registered and still not be listed.
    ASSERT_TRUE(RegisterDevice("COM3", root_ + "/gone", nullptr));
    const char expected[] = "COM7\0COM12\0LPT1\0";  // and the string's own zero
    char buffer[64];
    // The filler shows that each zero compared below was written by the call.
    std::memset(buffer, 'z', sizeof buffer);
    ASSERT_EQ(QueryDosDeviceA(nullptr, buffer, sizeof buffer), sizeof expected);
    EXPECT_EQ(std::string(buffer, sizeof expected), std::string(expected, sizeof expected));

    SetLastError(0);
    // The names and their zeros take 5 + 6 + 5 = 16 bytes, and the list's own zero makes 17. With
    // 16 the whole call fails; 17 is an exact fit.
    EXPECT_EQ(QueryDosDeviceA(nullptr, buffer, sizeof expected - 1), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(QueryDosDeviceA(nullptr, buffer, sizeof expected), sizeof expected);
}

TEST_F(DosDevices, AnEmptyNamespaceStillEndsWithTwoZeros) {
    ASSERT_TRUE(UnregisterDevice("COM7"));
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    ASSERT_EQ(QueryDosDeviceA(nullptr, buffer, sizeof buffer), 2u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
}

TEST_F(DosDevices, ANameGivesTheDeviceItStandsFor) {
    char buffer[256];
    const DWORD length = QueryDosDeviceA("com7", buffer, sizeof buffer);
    // The two extra bytes are the path's own zero and the empty name that ends the list. The
    // lower-case name finds COM7.
    ASSERT_EQ(length, pty_->SlavePath().size() + 2);
    EXPECT_EQ(std::string(buffer), pty_->SlavePath());
    EXPECT_EQ(QueryDosDeviceA("COM8", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(VersionInfo, ReportsTheFamilyWithADeviceNameList) {
    OSVERSIONINFOA info;
    // The caller states the structure's size before the call: five 4-byte fields and 128 bytes of
    // text make 148. Another size is refused.
    info.dwOSVersionInfoSize = 148;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    info.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&info));
}

}  // namespace
}  // namespace posbench::comm::testing
