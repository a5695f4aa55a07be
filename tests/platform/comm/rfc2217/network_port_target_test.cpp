// Which namespace targets name a network serial port, and how the namespace shows them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "platform/comm/comm.h"
#include "platform/comm/device_namespace.h"
#include "platform/comm/posix/network_port_url.h"
#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

// The first test feeds ParseNetworkPortTarget a table of targets and compares the parsed address,
// or its absence, with the expected one. The second takes a few such targets through the device
// namespace: registering, listing, resolving and opening. There the entries are symbolic links in
// the fixture's directory whose text is the target, so one can also be planted without passing
// RegisterDevice.
TEST(NetworkPortTarget, TakesOnlyTheExactForm) {
    constexpr NetworkPortKind kRawTcp = NetworkPortKind::kRawTcp;
    struct Case {
        const char* target;
        // Empty when the target must be refused. The third member is true for a literal IPv4 or
        // IPv6 address and false for a name; the host loses its brackets but keeps its letter
        // case. The rfc2217 cases leave the kind at its default.
        std::optional<NetworkPortAddress> expected;
    };
    // Ports run from 1 to 65535 in plain digits, so 04001 and +1 are refused. Hosts that look
    // numeric but are not four plain decimal parts, such as 10.1 or 0x7f.0.0.1, are refused rather
    // than taken as names, since system resolvers may read 10.1 as 10.0.0.1. IPv6 needs brackets:
    // in ::1:4001 the last group could be address or port.
    const Case cases[] = {
        {"rfc2217://devserver.example:4001", NetworkPortAddress{"devserver.example", 4001, false}},
        {"rfc2217://localhost:1", NetworkPortAddress{"localhost", 1, false}},
        {"rfc2217://Bench-7.lan:65535", NetworkPortAddress{"Bench-7.lan", 65535, false}},
        {"rfc2217://127.0.0.1:2217", NetworkPortAddress{"127.0.0.1", 2217, true}},
        {"rfc2217://[::1]:2217", NetworkPortAddress{"::1", 2217, true}},
        {"rfc2217://[fe80::1:2]:80", NetworkPortAddress{"fe80::1:2", 80, true}},
        {"rfc2217://host:0", std::nullopt},
        {"rfc2217://host:65536", std::nullopt},
        {"rfc2217://host:04001", std::nullopt},
        {"rfc2217://host:+1", std::nullopt},
        {"rfc2217://host:", std::nullopt},
        {"rfc2217://host", std::nullopt},
        {"rfc2217://:4001", std::nullopt},
        {"rfc2217://host:4001/", std::nullopt},
        {"rfc2217://host:4001?x", std::nullopt},
        {"rfc2217://user@host:4001", std::nullopt},
        {"rfc2217://host name:4001", std::nullopt},
        {"rfc2217://-host:4001", std::nullopt},
        {"rfc2217://host-:4001", std::nullopt},
        {"rfc2217://host..example:4001", std::nullopt},
        {"rfc2217://host.:4001", std::nullopt},
        {"rfc2217://10.1:4001", std::nullopt},
        {"rfc2217://256.1.1.1:4001", std::nullopt},
        {"rfc2217://0x7f.0.0.1:4001", std::nullopt},
        {"rfc2217://::1:4001", std::nullopt},
        {"rfc2217://[::1%lo]:4001", std::nullopt},
        {"rfc2217://[127.0.0.1]:4001", std::nullopt},
        {"rfc2217://host;rm -rf:4001", std::nullopt},
        {"RFC2217://host:4001", std::nullopt},
        {"telnet://host:4001", std::nullopt},
        {"/dev/pts/3", std::nullopt},
        // A raw TCP printer: the same form under its own scheme.
        {"tcp://192.0.2.10:9100", NetworkPortAddress{"192.0.2.10", 9100, true, kRawTcp}},
        {"tcp://[2001:db8::7]:9100", NetworkPortAddress{"2001:db8::7", 9100, true, kRawTcp}},
        {"tcp://printer-3.shop:9100", NetworkPortAddress{"printer-3.shop", 9100, false, kRawTcp}},
        // Every label of a longer name is checked on its own.
        {"tcp://lane-4.store-12.chain.example:9100",
         NetworkPortAddress{"lane-4.store-12.chain.example", 9100, false, kRawTcp}},
        {"tcp://lane-4.-store.example:9100", std::nullopt},
        {"tcp://printer:0", std::nullopt},
        {"tcp://printer:9100/", std::nullopt},
        {"tcp://printer", std::nullopt},
        {"tcp://user@printer:9100", std::nullopt},
        {"tcp://2001:db8::7:9100", std::nullopt},
        {"TCP://printer:9100", std::nullopt},
        {"tcp:/printer:9100", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseNetworkPortTarget(c.target), c.expected) << c.target;
    }
    // A DNS label holds at most 63 characters: 63 come back whole, 64 are refused.
    EXPECT_EQ(ParseNetworkPortTarget("rfc2217://" + std::string(63, 'a') + ":1")->host,
              std::string(63, 'a'));
    EXPECT_FALSE(ParseNetworkPortTarget("rfc2217://" + std::string(64, 'a') + ":1"));
}

using NetworkPortEntries = PrivateNamespaceTest;

TEST_F(NetworkPortEntries, ANetworkPortIsListedAndAMalformedOneIsNot) {
    std::string error;
    // COM9 is registered before COM4, so the list expected below, COM4 first, cannot come from the
    // order of registration.
    ASSERT_TRUE(RegisterDevice("COM9", "rfc2217://devserver.example:4001", &error)) << error;
    ASSERT_TRUE(RegisterDevice("COM4", "tcp://192.0.2.10:9100", &error)) << error;
    // A port above 65535 here and a trailing slash next are refused at registration, so neither
    // COM8 nor COM7 may show up in the list.
    EXPECT_FALSE(RegisterDevice("COM8", "rfc2217://devserver.example:99999", &error));
    EXPECT_FALSE(RegisterDevice("COM7", "tcp://192.0.2.10:9100/", &error));
    // Written by hand, as a user might: not listed and not opened.
    ASSERT_EQ(::symlink("rfc2217://bad host:1", (dir_ + "/COM5").c_str()), 0);

    char list[256] = {};
    const DWORD size = QueryDosDeviceA(nullptr, list, sizeof list);
    // The names come back each ended by a zero, with one more zero closing the list: 4 + 1 + 4 + 1
    // + 1 = 11. The length is given because a string built from the literal alone would stop at
    // the first zero.
    EXPECT_EQ(std::string(list, size), std::string("COM4\0COM9\0\0", 11));
    // The lookup ignores the case of the device name and returns the target as registered.
    EXPECT_EQ(ResolveDevice("com9"), "rfc2217://devserver.example:4001");
    EXPECT_EQ(ResolveDevice("com4"), "tcp://192.0.2.10:9100");

    // Cleared so that the code checked below must come from this open.
    SetLastError(0);
    EXPECT_EQ(CreateFileA("\\\\.\\COM5", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
    // A malformed target reads as a device that does not exist, not as a failed connection.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace posbench::comm::testing
