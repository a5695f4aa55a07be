// The port list from the guest's real /sys/class/tty, and a port that another process
// holds without a lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/comm/comm.h"
#include "tests/kernel/guest_lists.h"
#include "tests/kernel/guest_ports.h"
#include "tests/kernel/valmora_headless.h"

namespace posbench::kernel {
namespace {

// COM numbers go only to the offered ports, so the skipped ttyS0 and ttyS3 leave no gaps and the
// adapter is COM3. The wait accepts any ttyUSB name, but the checks need ttyUSB0: an adapter that
// came back as ttyUSB1 fails them.
TEST(RealPortList, TheConsoleAndEmptyPortsAreLeftOutTheRestGetComNames) {
    ASSERT_TRUE(WaitForAdapter(true)) << "no ttyUSB0 in the guest";
    EXPECT_EQ(ComNameOf("/dev/ttyS1"), "COM1");
    EXPECT_EQ(ComNameOf("/dev/ttyS2"), "COM2");
    EXPECT_EQ(ComNameOf("/dev/ttyUSB0"), "COM3");
    for (const char* left : {"/dev/ttyS0", "/dev/ttyS3"}) EXPECT_EQ(ComNameOf(left), "") << left;
    EXPECT_EQ(EnumeratedPorts(), (std::vector<unsigned>{1, 2, 3}));

    const std::string list = DevicesList();
    WriteOut("port-list.txt", list);
    EXPECT_TRUE(ListsPresent(list, "COM1", "/dev/ttyS1")) << list;
    EXPECT_TRUE(ListsPresent(list, "COM2", "/dev/ttyS2")) << list;
    EXPECT_TRUE(ListsPresent(list, "COM3", "/dev/ttyUSB0")) << list;
    // Looks for the bare name anywhere in the output, so even a row not marked present fails.
    for (const char* left : {"ttyS0", "ttyS3"})
        EXPECT_EQ(list.find(left), std::string::npos) << left << " in\n" << list;
}

// A terminal program that opens the port and takes no lock.
class LocklessHolder {
  public:
    // Once the child is forked, blocks until it reports through the pipe whether its open worked,
    // so a test can try the port without racing it.
    explicit LocklessHolder(const char* node) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // O_NONBLOCK keeps the open from waiting for carrier. The descriptor stays open until
            // the child is killed.
            const int fd = ::open(node, O_RDWR | O_NOCTTY | O_NONBLOCK);
            [[maybe_unused]] ssize_t n = ::write(ready[1], fd >= 0 ? "y" : "n", 1);
            ::pause();
            ::_exit(0);
        }
        char answer = 'n';
        // A failed fork or an empty read counts as not holding.
        if (m_pid > 0 && ::read(ready[0], &answer, 1) != 1) answer = 'n';
        m_holding = answer == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LocklessHolder() {
        // Without a child m_pid is -1, and kill would take that as every process it may signal.
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    bool Holding() const { return m_holding; }

  private:
    pid_t m_pid = -1;
    bool m_holding = false;
};

TEST(RealPortList, APortHeldWithoutALockIsRefusedWithTheAccessDeniedBox) {
    LocklessHolder holder("/dev/ttyS1");
    ASSERT_TRUE(holder.Holding());

    HANDLE port = CreateFileA("\\\\.\\COM1", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(port, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    Valmora valmora;
    const auto* box = valmora.Open(1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption, "Error");
    // This is the system's text for EBUSY, whereas CreateFileA above reports the same held port as
    // ERROR_ACCESS_DENIED.
    EXPECT_EQ(box->text, "Device or resource busy");
    EXPECT_FALSE(posbench::scale::TheScaleLink().IsOpen());
}

}  // namespace
}  // namespace posbench::kernel
