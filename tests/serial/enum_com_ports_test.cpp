/*
 * Checks how EnumComPorts fills a list of port numbers by two routes: when the version call
 * succeeds and reports the NT family, it parses the names in the device list, and otherwise it
 * tries to open COM1 to COM255. Fakes installed through ScopedComPortCalls let a test dictate the
 * list and record the attempted opens, while the EnumComPortsDevices tests use pseudo-terminals
 * registered in a private namespace. On both routes the entries the caller had in the array are
 * dropped.
 */
#include "serial/enum_com_ports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/comm/device_namespace.h"
#include "platform/comm/pty_pair.h"
#include "serial/serial_port.h"
#include "tests/support/private_namespace.h"
#include "tests/support/recording_boxes.h"

namespace {

using posbench::testing::PrivateNamespace;

// Copies into a vector, which gtest can compare and print as a whole.
std::vector<UINT> Numbers(const CUIntArray& ports) {
    std::vector<UINT> numbers;
    for (long i = 0; i < ports.GetSize(); ++i) numbers.push_back(ports[i]);
    return numbers;
}

// Enumerates with these calls in place of the system's.
void EnumComPortsWith(CUIntArray& ports, ComPortCalls&& calls) {
    // The temporary a caller passes in lives until the full call expression ends, so it outlasts
    // this scoped installation.
    ScopedComPortCalls installed(calls);
    EnumComPorts(ports);
}

// A platform of the NT family whose device list is the given bytes; opening anything
// counts as a failure of the test.
class ListingCalls : public ComPortCalls {
  public:
    // The counter belongs to the test, because the fake is a temporary that is gone by the time
    // the test checks the count.
    ListingCalls(std::string list, DWORD result, int* opens)
        : list_(std::move(list)), result_(result), opens_(opens) {}
    BOOL GetVersionEx(OSVERSIONINFOA* info) override {
        // The caller must fill in the structure size before the call: five DWORDs and 128
        // characters make 20 + 128 = 148.
        EXPECT_EQ(info->dwOSVersionInfoSize, 148u);
        info->dwPlatformId = VER_PLATFORM_WIN32_NT;
        return TRUE;
    }
    DWORD QueryDosDevice(const char* device, char* buffer, DWORD size) override {
        // A null device name asks for the names of all devices, each ended by a zero, with an
        // empty name closing the list.
        EXPECT_EQ(device, nullptr);
        EXPECT_EQ(size, 65535u);
        std::memcpy(buffer, list_.data(), list_.size() < size ? list_.size() : size);
        // Kept apart from the bytes copied, so that a test can report failure (0) while the buffer
        // still holds plausible names.
        return result_;
    }
    HANDLE CreateFile(const char*, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) override {
        ++*opens_;
        return INVALID_HANDLE_VALUE;
    }
    DWORD GetLastError() override { return ERROR_FILE_NOT_FOUND; }
    BOOL CloseHandle(HANDLE) override { return TRUE; }

  private:
    std::string list_;
    DWORD result_;
    int* opens_;
};

TEST(EnumComPorts, DeviceNamesAreReadLikeAtoiInListOrder) {
    // The length is given because the text has zeros inside; without it the string would end after
    // "LPT1".
    const std::string list("LPT1\0COM10\0COM1\0com7\0COM\0COMX\0COM2A\0cOm 3\0COM-2\0NUL\0\0", 53);
    int opens = 0;
    CUIntArray ports;
    // Old entries, which must not survive the call.
    ports.Add(99);
    ports.Add(98);
    EnumComPortsWith(ports, ListingCalls(list, 53, &opens));
    // COM10, COM1 and com7 give 10, 1 and 7, so case does not matter. COM and COMX give a single 0
    // between them, COM2A stops at the letter, the blank in "cOm 3" is skipped, and COM-2 gives
    // -2, which as an unsigned value is 0xFFFFFFFE.
    const std::vector<UINT> expected = {10, 1, 7, 0, 2, 3, 0xFFFFFFFEu};
    EXPECT_EQ(Numbers(ports), expected);
    EXPECT_EQ(opens, 0) << "listing opens nothing";
}

TEST(EnumComPorts, FailedListingGivesAnEmptyListWithoutProbing) {
    int opens = 0;
    CUIntArray ports;
    for (UINT n = 1; n <= 40; ++n) ports.Add(n);
    // COM1 is in the buffer, but the result 0 means failure, so the name must not be read.
    EnumComPortsWith(ports, ListingCalls(std::string("COM1\0\0", 6), 0, &opens));
    EXPECT_TRUE(ports.IsEmpty());
    EXPECT_EQ(ports.Capacity(), 0u) << "the caller's storage is released";
    EXPECT_EQ(opens, 0);
}

TEST(EnumComPorts, ListThatFillsTheWholeBufferEndsInside) {
    // No final empty name within the 65535 characters: the walk stops at the buffer end.
    std::string list;
    while (list.size() + 8 <= 65535) list += std::string("COM4242\0", 8);
    // 8191 names of 8 bytes take 65528, and the remaining 7 bytes become "CCCCCCC" with no zero
    // behind them. That tail is no COM name, so it adds no entry, and reading on for its end would
    // leave the buffer.
    list.resize(65535, 'C');
    int opens = 0;
    CUIntArray ports;
    EnumComPortsWith(ports, ListingCalls(list, 65535, &opens));
    // One entry for each copy of the name: repeated numbers are kept.
    EXPECT_EQ(ports.GetSize(), 8191);
    EXPECT_EQ(ports[ports.GetSize() - 1], 4242u);
}

// Lives in the test rather than in ProbingCalls, since that object is a temporary and the records
// are checked after it is gone.
struct ProbeFake {
    std::vector<std::string> tried;
    std::vector<HANDLE> closed;
    DWORD lastError = 0;
};

// A platform that keeps no device list, or cannot tell its version: COM3 and COM200
// open, COM17 and COM255 are held by another program, the rest are missing.
class ProbingCalls : public ComPortCalls {
  public:
    ProbingCalls(ProbeFake* fake, BOOL versionResult, DWORD platformId)
        : fake_(fake), versionResult_(versionResult), platformId_(platformId) {}
    BOOL GetVersionEx(OSVERSIONINFOA* info) override {
        info->dwPlatformId = platformId_;
        return versionResult_;
    }
    DWORD QueryDosDevice(const char*, char*, DWORD) override {
        ADD_FAILURE() << "the probe does not list";
        return 0;
    }
    HANDLE CreateFile(const char* name, DWORD access, DWORD share, void* security,
                      DWORD disposition, DWORD flags, HANDLE templ) override {
        EXPECT_EQ(access, GENERIC_READ | GENERIC_WRITE);
        // Sharing mode 0 asks for the port exclusively, as Win32 requires for serial devices.
        EXPECT_EQ(share, 0u);
        EXPECT_EQ(security, nullptr);
        EXPECT_EQ(disposition, OPEN_EXISTING);
        EXPECT_EQ(flags, 0u);
        EXPECT_EQ(templ, nullptr);
        fake_->tried.push_back(name);
        const std::string n(name);
        // Made-up handle values that are only compared and never used as real handles.
        if (n == "\\\\.\\COM3") return reinterpret_cast<HANDLE>(0x33);
        if (n == "\\\\.\\COM200") return reinterpret_cast<HANDLE>(0x200);
        // Access denied means that the port exists but is in use, so the probe still lists it. Not
        // found means that there is no such port.
        fake_->lastError = n == "\\\\.\\COM17" || n == "\\\\.\\COM255" ? ERROR_ACCESS_DENIED
                                                                       : ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    DWORD GetLastError() override { return fake_->lastError; }
    BOOL CloseHandle(HANDLE h) override {
        fake_->closed.push_back(h);
        return TRUE;
    }

  private:
    ProbeFake* fake_;
    BOOL versionResult_;
    DWORD platformId_;
};

TEST(EnumComPorts, ProbeTriesComOneToTwoFiftyFiveInOrder) {
    // The first row names the NT family but the version call itself fails, so the platform in the
    // structure must not be believed.
    struct {
        BOOL versionResult;
        DWORD platformId;
    } const rows[] = {{FALSE, VER_PLATFORM_WIN32_NT},
                      {TRUE, VER_PLATFORM_WIN32_WINDOWS},
                      {TRUE, VER_PLATFORM_WIN32s}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.versionResult) + "/" + std::to_string(row.platformId));
        ProbeFake fake;
        CUIntArray ports;
        ports.Add(7);
        EnumComPortsWith(ports, ProbingCalls(&fake, row.versionResult, row.platformId));
        EXPECT_EQ(Numbers(ports), (std::vector<UINT>{3, 17, 200, 255}));
        ASSERT_EQ(fake.tried.size(), 255u);
        EXPECT_EQ(fake.tried.front(), "\\\\.\\COM1");
        // Win32 needs the prefix for COM10 and above; the probe uses it for the lower numbers too.
        EXPECT_EQ(fake.tried[9], "\\\\.\\COM10");
        EXPECT_EQ(fake.tried.back(), "\\\\.\\COM255");
        // Just the two successful opens are closed; the invalid handles of the failed ones are
        // not.
        EXPECT_EQ(fake.closed, (std::vector<HANDLE>{reinterpret_cast<HANDLE>(0x33),
                                                    reinterpret_cast<HANDLE>(0x200)}));
    }
}

// Leading blanks and one sign are accepted, but a digit must follow the sign directly, so "- 3"
// gives 0. Values beyond the range of int stop at its limits instead of wrapping.
TEST(DecimalPrefix, ReadsLikeAtoiWithoutOverflow) {
    struct {
        const char* text;
        int value;
    } const rows[] = {
        {"1", 1},
        {"10", 10},
        {"", 0},
        {"X", 0},
        {"2A", 2},
        {"  \t12", 12},
        {"+5", 5},
        {"-3", -3},
        {"- 3", 0},
        {"007", 7},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(posbench::serial::DecimalPrefix(row.text), row.value) << row.text;
}

// The real platform, in a namespace of the test's own.
class EnumComPortsDevices : public ::testing::Test {
  protected:
    void Register(const std::string& name, const std::string& target) {
        std::string error;
        ASSERT_TRUE(posbench::comm::RegisterDevice(name, target, &error)) << error;
    }
    PrivateNamespace m_namespace;
    posbench::testing::RecordingBoxes m_boxes;
};

TEST_F(EnumComPortsDevices, ProbeFindsAHeldPortAndSkipsMissingOnes) {
    auto held = posbench::comm::PtyPair::Open();
    auto free = posbench::comm::PtyPair::Open();
    ASSERT_TRUE(held && free);
    Register("COM4", held->SlavePath());
    Register("COM6", free->SlavePath());
    Register("COM300", free->SlavePath());  // beyond the probe's range
    CSerialPort holder;
    ASSERT_TRUE(holder.Open(4, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE));

    // The system's calls, except that the version is unknown: the probe runs.
    struct UnknownVersion : ComPortCalls {
        BOOL GetVersionEx(OSVERSIONINFOA*) override { return FALSE; }
    };
    CUIntArray ports;
    EnumComPortsWith(ports, UnknownVersion());
    // COM4 is found because its open is refused as busy, COM6 because its open succeeds.
    EXPECT_EQ(Numbers(ports), (std::vector<UINT>{4, 6}));
    EXPECT_TRUE(holder.IsOpen());
    // The probe released COM6 again.
    CSerialPort after;
    EXPECT_TRUE(after.Open(6, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE));
    // Missing and busy ports are normal for a probe, so it shows no error box, unlike
    // CSerialPort::Open.
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(EnumComPortsDevices, ListingNamesAHeldPortToo) {
    auto pty = posbench::comm::PtyPair::Open();
    ASSERT_TRUE(pty);
    Register("COM9", pty->SlavePath());
    // Same terminal under a name that is no COM port: the name decides, not the device behind it.
    Register("LPT1", pty->SlavePath());
    CSerialPort holder;
    ASSERT_TRUE(holder.Open(9, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE));
    CUIntArray ports;
    EnumComPorts(ports);
    EXPECT_EQ(Numbers(ports), (std::vector<UINT>{9}));
}

TEST_F(EnumComPortsDevices, ListTooLongForTheBufferGivesNothing) {
    // 350 names of about 200 characters: more than 65535 in all.
    for (int i = 0; i < 350; ++i)
        Register("COM" + std::to_string(i) + std::string(195, 'x'), "/dev/null");
    CUIntArray ports;
    ports.Add(1);
    EnumComPorts(ports);
    // The names and their terminators need 350 * 199 + 940 digits = 70590 bytes. The result is an
    // empty array, not the part that would have fitted, and the old entry 1 is gone as well.
    EXPECT_TRUE(ports.IsEmpty());
}

}  // namespace
