// The system's own serial calls behind our names, run under Wine (or Windows). The
// port tests need a COM port that scripts/test-windows.sh maps onto a virtual scale:
// its number is in $POSBENCH_SCALE_COM; without it they are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/uint_array.h"
#include "serial/enum_com_ports.h"
#include "serial/serial_port.h"
#include "tests/support/recording_boxes.h"

namespace {

// Zero stands for "no port": it comes back when the variable is unset, and also when its text does
// not start with a number, since atoi then gives 0.
int ScaleComPort() {
    const char* port = std::getenv("POSBENCH_SCALE_COM");
    return port != nullptr ? std::atoi(port) : 0;
}

// With ALLOCATE_BUFFER the system allocates the text itself and stores its address through the
// cast pointer, so the text is copied before LocalFree releases it. If no message is found, the
// pointer stays null and the result is an empty string.
std::string SystemText(DWORD code) {
    char* text = nullptr;
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string copy = text != nullptr ? text : "";
    LocalFree(text);
    return copy;
}

TEST(SystemCalls, MissingPortGivesTheSystemsCodeAndText) {
    HANDLE h = CreateFileA("\\\\.\\COM250", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    const std::string text = SystemText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());

    // Set up before Open, so that the error box of the failed call is recorded here.
    posbench::testing::RecordingBoxes boxes;
    CSerialPort port;
    EXPECT_FALSE(port.Open(250, 9600, NoParity, 8, OneStopBit, NoFlowControl, FALSE));
    // Fatal on failure, because the checks below index the first box.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_EQ(boxes.boxes[0].text, text);
    EXPECT_EQ(boxes.boxes[0].owner, nullptr);
    EXPECT_FALSE(port.IsOpen());
}

TEST(SystemCalls, TheVersionRecordSaysWhichFamily) {
    OSVERSIONINFOA version;
    // The size tells the call which record it gets: five DWORDs and a 128-character string, 5 * 4
    // + 128 = 148 bytes.
    version.dwOSVersionInfoSize = 148;
    ASSERT_TRUE(GetVersionExA(&version));
    EXPECT_EQ(version.dwPlatformId, VER_PLATFORM_WIN32_NT);
    version.dwOSVersionInfoSize = 12;  // a record the call does not know
    EXPECT_FALSE(GetVersionExA(&version));
}

TEST(SystemCalls, MappedPortIsListedAndAnswersAWeightRequest) {
    const int com = ScaleComPort();
    if (com == 0) GTEST_SKIP() << "no COM port mapped onto a virtual scale";
    CUIntArray ports;
    EnumComPorts(ports);
    bool listed = false;
    for (long i = 0; i < ports.GetSize(); ++i)
        listed = listed || ports[i] == static_cast<UINT>(com);
    EXPECT_TRUE(listed);

    CSerialPort port;
    ASSERT_TRUE(port.Open(com, 9600, EvenParity, 7, OneStopBit, NoFlowControl, FALSE));
    DCB dcb;
    ASSERT_TRUE(port.GetState(dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
    // A pseudo-terminal keeps 8 data bits and no parity whatever was asked.
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);

    COMMTIMEOUTS timeouts;
    // A 16-byte read request may take at most 3 * 16 + 10000 = 10048 ms in total, and ends earlier
    // when 100 ms pass between two bytes.
    timeouts.ReadIntervalTimeout = 100;
    timeouts.ReadTotalTimeoutMultiplier = 3;
    timeouts.ReadTotalTimeoutConstant = 10000;
    ASSERT_TRUE(port.SetTimeouts(timeouts));
    COMMTIMEOUTS back;
    ASSERT_TRUE(port.GetTimeouts(back));
    EXPECT_EQ(back, timeouts);

    EXPECT_EQ(port.Write("W\r", 2), 2u);
    char reply[16] = {};
    const DWORD n = port.Read(reply, sizeof reply);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(reply[0], '\n');
    // Built with the count, as a reply that fills all 16 bytes leaves no terminating zero.
    EXPECT_NE(std::string(reply, n).find("01.23"), std::string::npos);
    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(port.IsOpen());
}

}  // namespace
