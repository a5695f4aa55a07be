// A line that another program uses without flock or TIOCEXCL: seen through its open
// descriptors and through UUCP lock files.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/comm/posix/uucp_lock.h"
#include "tests/support/pty_device.h"
#include "tests/support/read_text.h"

namespace posbench::comm::testing {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

// A child process that does something, says so, and waits to be told to exit.
class Child {
  public:
    explicit Child(const std::function<bool()>& work) {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const char status = work() ? 'y' : 'n';
            (void)!::write(ready[1], &status, 1);
            char ignored;
            (void)!::read(go[0], &ignored, 1);
            ::_exit(0);
        }
        char status = 0;
        if (pid_ > 0 && ::read(ready[0], &status, 1) == 1) ok_ = status == 'y';
        goFd_ = go[1];
        for (int fd : {ready[0], ready[1], go[0]}) ::close(fd);
    }
    ~Child() { End(); }

    bool Ok() const { return ok_; }
    pid_t Pid() const { return pid_; }
    // Lets the child exit and waits for it.
    void End() {
        if (pid_ <= 0) return;
        (void)!::write(goFd_, "x", 1);
        ::close(goFd_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int goFd_ = -1;
    bool ok_ = false;
};

using posbench::testing::ReadText;

std::string PidText(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
}

std::string ErrorText(DWORD code) {
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, text, sizeof text, nullptr);
    return text;
}

class PortHolders : public PtyDevice {
  protected:
    std::string LockPath() const { return lockDir_ + "/" + UucpLockFileName(pty_->SlavePath()); }
    void WriteLock(const std::string& text) { std::ofstream(LockPath()) << text; }
    // The open is refused with the access-denied code and the held-device text.
    void ExpectRefused() {
        SetLastError(0);
        EXPECT_EQ(OpenDevice(), INVALID_HANDLE_VALUE);
        const DWORD code = GetLastError();
        EXPECT_EQ(code, ERROR_ACCESS_DENIED);
        EXPECT_EQ(ErrorText(code), std::strerror(EBUSY));
    }
};

TEST_F(PortHolders, AProcessHoldingTheLineWithoutAnyLockIsSeenUntilItCloses) {
    const std::string slave = pty_->SlavePath();
    Child holder([&] { return ::open(slave.c_str(), O_RDWR | O_NOCTTY) >= 0; });
    ASSERT_TRUE(holder.Ok());
    ExpectRefused();
    EXPECT_FALSE(std::filesystem::exists(LockPath())) << "a refused open leaves no lock";

    holder.End();
    OpenOrFail();
}

TEST_F(PortHolders, OurLockFileNamesUsWhileOpenAndGoesOnClose) {
    OpenOrFail();
    EXPECT_EQ(ReadText(LockPath()), PidText(::getpid()));
    // Another process honours it, as a line held by us.
    Child other([&] { return OpenDevice() == INVALID_HANDLE_VALUE; });
    EXPECT_TRUE(other.Ok());
    other.End();

    ASSERT_TRUE(CloseHandle(handle_));
    handle_ = INVALID_HANDLE_VALUE;
    EXPECT_FALSE(std::filesystem::exists(LockPath()));
}

TEST_F(PortHolders, ALockFileOfALiveProcessOrOneWeCannotReadRefusesTheLine) {
    Child live([] { return true; });
    ASSERT_GT(live.Pid(), 0);
    Child gone([] { return true; });
    const pid_t dead = gone.Pid();
    gone.End();
    std::string deadWithText = PidText(dead);
    deadWithText.back() = ' ';
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a live process", PidText(live.Pid())},
        {"the same without padding", std::to_string(live.Pid()) + "\n"},
        {"an empty file (its owner may still be writing it)", ""},
        {"no number", "minicom\n"},
        {"a gone process's PID with text after it", deadWithText + "minicom\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLock(c.text);
        ExpectRefused();
        EXPECT_EQ(ReadText(LockPath()), c.text) << "another program's lock is left alone";
    }
}

TEST_F(PortHolders, ALockLeftByAProcessThatIsGoneIsReplacedByOurs) {
    Child gone([] { return true; });
    const pid_t dead = gone.Pid();
    gone.End();
    for (const pid_t stale : {dead, ::getpid()}) {  // ours: an earlier process had our PID
        SCOPED_TRACE(stale);
        WriteLock(PidText(stale));
        OpenOrFail();
        EXPECT_EQ(ReadText(LockPath()), PidText(::getpid()));
        ASSERT_TRUE(CloseHandle(handle_));
        handle_ = INVALID_HANDLE_VALUE;
        EXPECT_FALSE(std::filesystem::exists(LockPath()));
    }
}

// A lock whose owner runs as another user: the signal check is refused (EPERM), which
// still says the owner is alive. As root, a child that drops to nobody faces our lock;
// as any other user, a lock naming init does the same.
TEST_F(PortHolders, ALockOfALiveProcessOfAnotherUserRefusesTheLine) {
    constexpr uid_t kNobody = 65534;
    const std::string device = pty_->SlavePath();
    if (::getuid() != 0) {
        WriteLock(PidText(1));
        UucpLock lock;
        EXPECT_EQ(UucpLock::Acquire(device, &lock), UucpLock::Result::kHeld);
        EXPECT_EQ(ReadText(LockPath()), PidText(1));
        return;
    }
    WriteLock(PidText(::getpid()));
    // The child may remove and write files there: only the live owner keeps it out.
    std::filesystem::permissions(lockDir_, std::filesystem::perms::all);
    std::filesystem::permissions(root_, std::filesystem::perms::all);
    Child stranger([&] {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
        UucpLock lock;
        return UucpLock::Acquire(device, &lock) == UucpLock::Result::kHeld;
    });
    EXPECT_TRUE(stranger.Ok()) << "an unprivileged process took a live root process's lock";
    stranger.End();
    EXPECT_EQ(ReadText(LockPath()), PidText(::getpid()));
}

TEST_F(PortHolders, ALockReplacedWhileOpenIsLeftToItsNewOwner) {
    Child other([] { return true; });
    OpenOrFail();
    // Another program removed ours and wrote its own, as a careless one might.
    const std::string replacement = LockPath() + ".new";
    std::ofstream(replacement) << PidText(other.Pid());
    ASSERT_EQ(::rename(replacement.c_str(), LockPath().c_str()), 0);
    ASSERT_TRUE(CloseHandle(handle_));
    handle_ = INVALID_HANDLE_VALUE;
    EXPECT_EQ(ReadText(LockPath()), PidText(other.Pid())) << "another's lock was removed";
}

TEST_F(PortHolders, WithoutALockDirectoryTheLineStillOpens) {
    ::setenv("POSBENCH_LOCK_DIR", (root_ + "/missing").c_str(), 1);
    OpenOrFail();
    EXPECT_FALSE(std::filesystem::exists(root_ + "/missing"));
}

TEST(UucpLockFileName, NamesTheNodeBelowDevWithoutASlash) {
    const struct {
        const char* device;
        const char* name;
    } cases[] = {
        {"/dev/ttyUSB0", "LCK..ttyUSB0"},
        {"/dev/ttyS1", "LCK..ttyS1"},
        {"/dev/pts/3", "LCK..pts_3"},
        {"/dev/serial/by-id/usb-x", "LCK..serial_by-id_usb-x"},
        {"/tmp/lab/ttyV0", "LCK..tmp_lab_ttyV0"},
    };
    for (const auto& c : cases) EXPECT_EQ(UucpLockFileName(c.device), c.name) << c.device;
}

}  // namespace
}  // namespace posbench::comm::testing
