#include "platform/comm/posix/printer_class_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/deadline_wait.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/lineless_port.h"
#include "platform/comm/posix/transport.h"

namespace posbench::comm {
namespace {

// How long a busy driver that polls ready anyway (lp has no poll of its own) is left
// before the write is tried again.
constexpr uint64_t kBusyRetryMs = 10;
// Input read and dropped at the open, at most.
constexpr int kStaleReads = 64;

// An unplugged printer: the node gives ENODEV, and its descriptor hangs up.
BOOL Fail(int error) {
    if (error == ENODEV) {
        SetLastErrorWithErrno(ERROR_DEVICE_NOT_CONNECTED, ENODEV);
    } else {
        SetLastErrorFromErrno(error);
    }
    return FALSE;
}

bool HungUp(int fd) {
    pollfd watched{fd, 0, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// As WaitForDevice, but a hang-up counts even when it comes with the events.
WaitResult WaitForPrinter(int fd, short events, int timer, int64_t deadline) {
    const WaitResult waited = WaitForDevice(fd, events, timer, deadline);
    if (waited == WaitResult::kReady && HungUp(fd)) return WaitResult::kHungUp;
    return waited;
}

class PrinterClassPort : public Transport {
  public:
    BOOL GetState(CommHandle& handle, DCB* dcb) override { return GetRecordedLine(handle, dcb); }
    BOOL SetState(CommHandle& handle, const DCB& dcb) override { return RecordLine(handle, dcb); }
    BOOL Escape(CommHandle&, DWORD function) override { return EscapeWithoutLines(function); }

    Drain Take(CommHandle& handle, BYTE* buffer, DWORD count, DWORD* got) override {
        while (*got < count) {
            const ssize_t n = ::read(handle.fd, buffer + *got, count - *got);
            if (n > 0) {
                *got += static_cast<DWORD>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return Drain::kMore;
            // The end of a node is the device gone.
            Fail(n == 0 ? ENODEV : errno);
            return Drain::kFailed;
        }
        return Drain::kFull;
    }

    BOOL Write(CommHandle& handle, const BYTE* bytes, DWORD count, int64_t deadline,
               DWORD* done) override {
        if (HungUp(handle.fd)) return Fail(ENODEV);
        DWORD running = 0;  // bytes of the transfer not yet seen complete
        for (;;) {
            bool busy = false;
            if (running == 0) {
                if (*done == count) return TRUE;
                const ssize_t n = ::write(handle.fd, bytes + *done, count - *done);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && errno != EAGAIN) return Fail(errno);
                if (n > 0) running = static_cast<DWORD>(n);
                busy = n <= 0;
            }
            // A busy driver is asked again after a pause; a transfer's end shows as POLLOUT.
            const int64_t until =
                busy ? std::min(deadline, DeadlineAfter(MonotonicNow(), kBusyRetryMs)) : deadline;
            switch (WaitForPrinter(handle.fd, busy ? 0 : POLLOUT, handle.timer, until)) {
                case WaitResult::kReady:
                    *done += running;
                    running = 0;
                    break;
                case WaitResult::kHungUp:
                    return Fail(ENODEV);
                case WaitResult::kDeadline:
                    if (until < deadline) break;
                    SetLastErrorWithErrno(ERROR_SEM_TIMEOUT, ETIMEDOUT);
                    return FALSE;
                case WaitResult::kFailed:
                    return Fail(errno);
            }
        }
    }

    BOOL PrinterStatus(CommHandle& handle, BYTE* status) override {
        int value = 0;
        if (::ioctl(handle.fd, LPGETSTATUS, &value) != 0) return Fail(errno);
        *status = static_cast<BYTE>(value);
        return TRUE;
    }

    // Closing the node is enough: the driver then cancels the transfer still running.
    void Close(CommHandle&) override {}
};

}  // namespace

bool AdoptPrinterClassPort(CommHandle& handle, int fd) {
    handle.fd = fd;
    handle.transport = std::make_unique<PrinterClassPort>();
    RecordFreshLine(handle);
    handle.timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (handle.timer < 0) return Fail(errno);
    return true;
}

bool OpenPrinterClassPort(CommHandle& handle, const std::string& path) {
    int mode = O_RDONLY;
    if (handle.canWrite) mode = handle.canRead ? O_RDWR : O_WRONLY;
    const int fd = ::open(path.c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    if (!AdoptPrinterClassPort(handle, fd)) return false;
    if (handle.canRead) {
        BYTE stale[4096];
        for (int i = 0; i<kStaleReads&& ::read(fd, stale, sizeof stale)> 0; ++i) {
        }
    }
    return true;
}

}  // namespace posbench::comm
