// Ports on the network through the comm calls on Windows (run under Wine): a printer
// taking raw bytes, opened as \\.\tcp://127.0.0.1:PORT against a server of the test's
// own. What a program sees: the handle, the codes and texts of a failed open, the read
// time-outs, a hang-up, and a job that ran into its write time-out never printing its
// tail after the close.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/comm/comm.h"
#include "tests/win32/loopback_server.h"

namespace {

using posbench::testing::LoopbackServer;
using Clock = std::chrono::steady_clock;

std::string PortName(int port) {
    return "\\\\.\\tcp://127.0.0.1:" + std::to_string(port);
}

HANDLE Open(const std::string& name) {
    return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

std::string Text(DWORD code) {
    char buffer[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                   LANG_USER_DEFAULT, buffer, sizeof buffer, nullptr);
    return buffer;
}

long Milliseconds(Clock::time_point since) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

TEST(NetworkPort, OpenFailuresGiveTheCodesOfTheContractAndTheSocketsOwnWords) {
    LoopbackServer server;
    ASSERT_NE(server.Port(), 0);
    int refusedPort = 0;
    {
        const LoopbackServer gone;  // a free port; nothing listens there once it goes
        refusedPort = gone.Port();
    }

    struct Case {
        std::string name;
        DWORD code;
    };
    const Case cases[] = {
        {PortName(refusedPort), ERROR_FILE_NOT_FOUND},       // nothing listening
        {"\\\\.\\tcp://127.0.0.1:0", ERROR_FILE_NOT_FOUND},  // no such port number
        {"\\\\.\\tcp://127.0.0.1", ERROR_FILE_NOT_FOUND},    // no port at all
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(Open(c.name), INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), c.code) << c.name;
    }
    // The words are the network's, not those of a missing file.
    SetLastError(0);
    ASSERT_EQ(Open(PortName(refusedPort)), INVALID_HANDLE_VALUE);
    const DWORD code = GetLastError();
    const std::string said = Text(code);
    EXPECT_NE(said, "");
    SetLastError(0);
    EXPECT_NE(said, Text(ERROR_FILE_NOT_FOUND)) << said;

    // One handle at a time for one printer in this program; free again after the close.
    const HANDLE first = Open(PortName(server.Port()));
    ASSERT_NE(first, INVALID_HANDLE_VALUE) << Text(GetLastError());
    ASSERT_TRUE(server.Accept());
    EXPECT_EQ(Open(PortName(server.Port())), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_FALSE(CloseHandle(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(NetworkPort, ReadsEndAtTheirTimeOutOrAtTheHangUpWithWhatCame) {
    LoopbackServer server;
    const HANDLE port = Open(PortName(server.Port()));
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << Text(GetLastError());
    ASSERT_TRUE(server.Accept());
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = 300;
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    COMMTIMEOUTS readBack{};
    ASSERT_TRUE(GetCommTimeouts(port, &readBack));
    EXPECT_EQ(readBack, timeouts);

    char buffer[16] = {};
    DWORD read = 99;
    auto start = Clock::now();
    EXPECT_TRUE(ReadFile(port, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_GE(Milliseconds(start), 250);
    EXPECT_LT(Milliseconds(start), 3000);

    // Bytes, then the hang-up: the read ends at once with them.
    timeouts.ReadTotalTimeoutConstant = 5000;
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    ASSERT_TRUE(server.Send("\x10\x04\x12"));
    server.Close();
    start = Clock::now();
    EXPECT_TRUE(ReadFile(port, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "\x10\x04\x12");
    EXPECT_LT(Milliseconds(start), 3000) << "the hang-up did not end the read";
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(port, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(CloseHandle(port));
}

TEST(NetworkPort, AJobThatTimedOutIsDroppedAtTheCloseNotPrintedLater) {
    LoopbackServer server;
    const HANDLE port = Open(PortName(server.Port()));
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << Text(GetLastError());
    ASSERT_TRUE(server.Accept());
    COMMTIMEOUTS timeouts{};
    timeouts.WriteTotalTimeoutConstant = 500;
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));

    // The printer reads nothing: the job runs into its time-out.
    const std::vector<char> job(4 << 20, 'A');
    DWORD written = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(WriteFile(port, job.data(), static_cast<DWORD>(job.size()), &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
    EXPECT_GE(Milliseconds(start), 400);
    EXPECT_LT(written, job.size());
    EXPECT_TRUE(CloseHandle(port));

    // When the printer reads again, what was still queued at the close is gone: it gets
    // what had reached it before the close, never the job's tail.
    EXPECT_LT(server.ReadToEnd(), written);
}

TEST(NetworkPort, TheLineRecordIsKeptAndTheModemCallsSucceed) {
    LoopbackServer server;
    const HANDLE port = Open(PortName(server.Port()));
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << Text(GetLastError());
    DCB dcb;
    ASSERT_TRUE(GetCommState(port, &dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_EQ(dcb.ByteSize, 8);
    dcb.BaudRate = 19200;
    dcb.Parity = EVENPARITY;
    EXPECT_TRUE(SetCommState(port, &dcb));
    DCB readBack;
    ASSERT_TRUE(GetCommState(port, &readBack));
    EXPECT_EQ(readBack, dcb);
    struct Refused {
        const char* what;
        void (*edit)(DCB&);
    };
    const Refused refusals[] = {
        {"rate 0", [](DCB& d) { d.BaudRate = 0; }},
        {"4 data bits", [](DCB& d) { d.ByteSize = 4; }},
        {"9 data bits", [](DCB& d) { d.ByteSize = 9; }},
        {"parity 5", [](DCB& d) { d.Parity = 5; }},
        {"stop bits 3", [](DCB& d) { d.StopBits = 3; }},
    };
    for (const Refused& r : refusals) {
        DCB bad = dcb;
        r.edit(bad);
        EXPECT_FALSE(SetCommState(port, &bad)) << r.what;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << r.what;
        ASSERT_TRUE(GetCommState(port, &readBack));
        EXPECT_EQ(readBack, dcb) << r.what << " changed the record";
    }
    for (const DWORD function : {SETRTS, CLRRTS, SETDTR, CLRDTR, SETBREAK, CLRBREAK})
        EXPECT_TRUE(EscapeCommFunction(port, function)) << function;
    EXPECT_FALSE(EscapeCommFunction(port, 77));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(CloseHandle(port));
}

}  // namespace
