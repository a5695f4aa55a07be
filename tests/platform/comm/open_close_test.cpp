// Opening "\\.\NAME" exclusively, transferring bytes, closing.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

using OpenClose = PtyDevice;

TEST_F(OpenClose, MovesBytesBothWaysOnARawLine) {
    OpenOrFail();
    // Line endings and control characters pass untouched: no echo, no translation.
    const std::string sent = "W\r\n\x03\x11\x7f";
    // A terminal in its usual mode would act on these bytes: 0x03 interrupts, 0x11 resumes output
    // and 0x7f erases. All six must reach the peer unchanged.
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(handle_, sent.data(), static_cast<DWORD>(sent.size()), &written, nullptr));
    EXPECT_EQ(written, sent.size());
    EXPECT_EQ(PeerRead(sent.size()), sent);

    PeerWrite("0.25kg\r\x03");
    // Only the constant part of the read's total time-out is set, so the read ends with its eight
    // bytes or after 2000 ms. The reply is exactly eight bytes long, so it need not wait that
    // long.
    COMMTIMEOUTS timeouts{0, 0, 2000, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(handle_, &timeouts));
    char reply[8] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(handle_, reply, 8, &got, nullptr));
    EXPECT_EQ(std::string(reply, got), "0.25kg\r\x03");
}

TEST_F(OpenClose, InputPendingBeforeTheOpenIsDiscarded) {
    PeerWrite("stale");
    // Gives the bytes time to arrive before the open. Later arrivals would count as fresh input
    // and not be discarded.
    usleep(50'000);
    OpenOrFail();
    // MAXDWORD with both read totals at zero makes a read return at once with whatever is there.
    // An empty line is then a success with a count of 0, and the 99 below shows that the count was
    // written.
    COMMTIMEOUTS atOnce{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(handle_, &atOnce);
    char buffer[8];
    DWORD got = 99;
    EXPECT_TRUE(ReadFile(handle_, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(got, 0u);
}

TEST_F(OpenClose, ASecondOpenInTheSameProcessIsRefusedUntilTheFirstCloses) {
    OpenOrFail();
    SetLastError(0);
    EXPECT_EQ(OpenDevice(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // The same process can open the device again as soon as its first handle is closed.
    ASSERT_TRUE(CloseHandle(handle_));
    handle_ = OpenDevice();
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "error " << GetLastError();
}

TEST_F(OpenClose, ADeviceHeldByAnotherProcessIsRefused) {
    // One pipe tells the parent that the child has the device; the other keeps the child holding
    // it until the parent has tried its own open.
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HANDLE held = OpenDevice();
        const char status = held == INVALID_HANDLE_VALUE ? 'F' : 'H';
        (void)!write(toParent[1], &status, 1);
        // Blocks until the parent writes its byte, which keeps the device held in the meantime.
        char go;
        (void)!read(toChild[0], &go, 1);
        // _exit also skips the exit handlers and the test framework's clean-up that the child
        // inherited through fork.
        _exit(0);  // exiting releases the device
    }
    char status = 0;
    // Waiting for the status first ensures that the parent's open meets a device already held.
    ASSERT_EQ(read(toParent[0], &status, 1), 1);
    ASSERT_EQ(status, 'H');

    EXPECT_EQ(OpenDevice(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    ASSERT_EQ(write(toChild[1], "x", 1), 1);
    int exitStatus = 0;
    // The child releases the device by exiting, so it must be reaped before the open below can be
    // expected to succeed.
    waitpid(child, &exitStatus, 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
    handle_ = OpenDevice();
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "error " << GetLastError();
}

TEST_F(OpenClose, ClosingTwiceOrClosingWhatWasNeverOpenFails) {
    OpenOrFail();
    EXPECT_TRUE(CloseHandle(handle_));
    // A handle already closed, the invalid value and null all give the same error.
    for (HANDLE bad : {handle_, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    DWORD got = 0;
    char byte;
    EXPECT_FALSE(ReadFile(handle_, &byte, 1, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The handle is already closed, so the stale value must not stay in the fixture.
    handle_ = INVALID_HANDLE_VALUE;
}

TEST_F(OpenClose, OnlyDeviceNamesInsideTheNamespaceOpen) {
    const std::string slave = pty_->SlavePath();
    const std::string pathName = "\\\\.\\" + slave;
    const std::string dotted = "\\\\.\\..\\COM7";
    // In turn: no prefix, an unregistered name, another prefix, a prefix alone, nothing, a bare
    // path, a path behind the prefix, and a step upwards. The real terminal path fails too, since
    // only registered names open.
    for (const char* name : {"COM7", "\\\\.\\COM8", "\\\\?\\COM7", "\\\\.\\", "", slave.c_str(),
                             pathName.c_str(), dotted.c_str()}) {
        SetLastError(0);
        EXPECT_EQ(
            CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE)
            << name;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << name;
    }
    // Names match without regard to case, and the overlapped flag does not prevent the open.
    handle_ = CreateFileA("\\\\.\\com7", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED, nullptr);
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
}

TEST_F(OpenClose, AnEntryThatIsNotATerminalDoesNotOpen) {
    // The node exists and can be opened as a file, but it is no terminal, so the caller gets the
    // same error as for an unknown name.
    ASSERT_TRUE(RegisterDevice("COM9", "/dev/null", nullptr));
    EXPECT_EQ(CreateFileA("\\\\.\\COM9", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(OpenClose, ModemLinesOnAPseudoTerminalFailWithoutHarm) {
    OpenOrFail();
    for (DWORD function : {SETDTR, CLRDTR, SETRTS, CLRRTS}) {
        EXPECT_FALSE(EscapeCommFunction(handle_, function)) << function;
        EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED) << function;
    }
    // A function number that does not exist is told apart from a known one that this line cannot
    // carry out.
    EXPECT_FALSE(EscapeCommFunction(handle_, 77));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The line still works afterwards.
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handle_, "ok", 2, &written, nullptr));
    EXPECT_EQ(PeerRead(2), "ok");
}

}  // namespace
}  // namespace posbench::comm::testing
