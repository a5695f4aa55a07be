// The operator's text for an error: the system's own words for what went wrong.
#include <cstring>
#include <thread>

#include "tests/support/pty_device.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

// Returns the system's text for a code as a string of its own, so that the allocated buffer can be
// released here. Without a buffer it returns a marker that matches no expected text.
std::string TextFor(DWORD code) {
    char* text = nullptr;
    // With the allocate flag the buffer argument is really the address of a pointer, which the
    // call fills in; hence the cast and the size of 0.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0, nullptr);
    if (text == nullptr) return "<none>";
    std::string copy(text);
    // The returned length leaves out the terminating zero.
    EXPECT_EQ(length, copy.size());
    EXPECT_EQ(LocalFree(text), nullptr);
    return copy;
}

using ErrorText = PtyDevice;

TEST_F(ErrorText, AMissingDeviceIsNotFound) {
    EXPECT_EQ(CreateFileA("\\\\.\\COM0", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
    const DWORD code = GetLastError();
    EXPECT_EQ(code, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(TextFor(code), "No such file or directory");
}

TEST_F(ErrorText, AHeldDeviceIsBusy) {
    OpenOrFail();
    EXPECT_EQ(OpenDevice(), INVALID_HANDLE_VALUE);
    const DWORD code = GetLastError();
    EXPECT_EQ(code, ERROR_ACCESS_DENIED);
    // The same code gives "Permission denied" in the table below, where it is set by hand. The
    // text therefore follows the cause of the last failure and not the code alone, so ask for it
    // before another call changes the last error.
    EXPECT_EQ(TextFor(code), "Device or resource busy");
}

TEST(ErrorTextWithoutErrno, CodesSetByHandHaveTextsToo) {
    const struct {
        DWORD code;
        const char* text;
    } cases[] = {
        {ERROR_SUCCESS, "Success"},
        {ERROR_FILE_NOT_FOUND, "No such file or directory"},
        {ERROR_ACCESS_DENIED, "Permission denied"},
        {ERROR_INVALID_HANDLE, "Bad file descriptor"},
        {ERROR_INVALID_PARAMETER, "Invalid argument"},
        {54321, "Unknown error 54321"},
    };
    for (const auto& c : cases) {
        // Setting the code by hand leaves no failed system call behind it, so the text must come
        // from the number itself, even for the unknown 54321.
        SetLastError(c.code);
        EXPECT_EQ(TextFor(c.code), c.text) << c.code;
    }
}

TEST(ErrorTextWithoutErrno, TheLastErrorIsPerThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    DWORD seen = 0;
    std::thread other([&] {
        SetLastError(ERROR_INVALID_HANDLE);
        seen = GetLastError();
    });
    // Joining first makes it sound to read what the other thread stored, and proves its error was
    // set before ours is checked again.
    other.join();
    EXPECT_EQ(seen, ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(ErrorTextWithoutErrno, ACallerBufferThatIsTooSmallIsRefused) {
    // The text has 25 characters and needs 26 bytes with its zero. Four bytes give a result of 0,
    // not a shortened text; with enough room the result is 25.
    char small[4];
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, small,
                             sizeof small, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    char room[64];
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, room,
                             sizeof room, nullptr),
              std::strlen("No such file or directory"));
    EXPECT_STREQ(room, "No such file or directory");
}

}  // namespace
}  // namespace posbench::comm::testing
