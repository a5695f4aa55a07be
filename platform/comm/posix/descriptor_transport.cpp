/*
 * Moves bytes between a caller's buffer and a non-blocking descriptor. Reading takes what is there
 * and leaves the waiting to the caller, while writing waits for itself, first for room and then
 * for the output to be sent, under one deadline. Both advance a running count that the caller must
 * set beforehand. Failures in writing go through virtual hooks, so a derived transport can change
 * how they are reported.
 */
#include "platform/comm/posix/descriptor_transport.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/output_drain.h"

namespace posbench::comm {

Drain DescriptorTransport::Take(CommHandle& handle, BYTE* buffer, DWORD count, DWORD* got) {
    while (*got < count) {
        // With count 10 and *got 4, this asks for at most 6 bytes, stored from buffer + 4.
        const ssize_t n = ::read(handle.fd, buffer + *got, count - *got);
        if (n > 0) {
            *got += static_cast<DWORD>(n);
            continue;
        }
        // The loop never asks for zero bytes, so 0 here means end of file.
        if (n == 0) return Drain::kHungUp;
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return Drain::kMore;
        // A pseudo-terminal whose master has gone reads EIO, a socket whose printer
        // dropped the connection ECONNRESET.
        if (errno == EIO || errno == ECONNRESET) return Drain::kHungUp;
        SetLastErrorFromErrno(errno);
        return Drain::kFailed;
    }
    return Drain::kFull;
}

BOOL DescriptorTransport::Write(CommHandle& handle, const BYTE* bytes, DWORD count,
                                int64_t deadline, DWORD* done) {
    while (*done < count) {
        const ssize_t n = Put(handle.fd, bytes + *done, count - *done);
        if (n > 0) {
            *done += static_cast<DWORD>(n);
            continue;
        }
        // A result of 0 is handled like EAGAIN: both go on to wait for room.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return Fail(errno);
        switch (WaitForDevice(handle.fd, POLLOUT, handle.timer, deadline)) {
            case WaitResult::kReady:
                // Leaves only the switch; the loop then tries the remaining bytes again.
                break;
            case WaitResult::kHungUp:
                return Fail(HangUpError());
            case WaitResult::kDeadline:
                *done = BytesSent(handle.fd, *done);
                SetLastErrorWithErrno(ERROR_SEM_TIMEOUT, ETIMEDOUT);
                return FALSE;
            case WaitResult::kFailed:
                return Fail(errno);
        }
    }
    // Reached once every byte is accepted, or at once when count is 0.
    switch (WaitUntilSent(handle.fd, handle.timer, deadline, done)) {
        case WaitResult::kReady:
            return TRUE;
        case WaitResult::kDeadline:
            SetLastErrorWithErrno(ERROR_SEM_TIMEOUT, ETIMEDOUT);
            return FALSE;
        case WaitResult::kHungUp:
            return Fail(HangUpError());
        case WaitResult::kFailed:
            break;
    }
    return Fail(errno);
}

ssize_t DescriptorTransport::Put(int fd, const BYTE* bytes, DWORD count) {
    return ::write(fd, bytes, count);
}

BOOL DescriptorTransport::Fail(int error) {
    SetLastErrorFromErrno(error);
    return FALSE;
}

int DescriptorTransport::HangUpError() const {
    return EIO;
}

}  // namespace posbench::comm
