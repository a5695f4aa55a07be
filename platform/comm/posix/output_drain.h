#pragma once
// A write on a serial line ends when its bytes have left the driver's output queue, as
// on Windows, not when the driver has taken them: so a line whose peer holds CTS low
// runs into the write time-out. The queue is asked through a small interface that a
// test can replace, since a pseudo-terminal's queue always reads empty.
#include <cstdint>

#include "platform/base/win_types.h"
#include "platform/comm/posix/deadline_wait.h"

namespace posbench::comm {

class OutputQueue {
  public:
    virtual ~OutputQueue() = default;
    // Bytes written to fd that the driver has not sent yet, or -1 when it cannot tell.
    virtual int Pending(int fd) = 0;
};

// Puts queue in place of the driver's own count (TIOCOUTQ) while it lives.
class ScopedOutputQueue {
  public:
    explicit ScopedOutputQueue(OutputQueue& queue);
    ~ScopedOutputQueue();
    ScopedOutputQueue(const ScopedOutputQueue&) = delete;
    ScopedOutputQueue& operator=(const ScopedOutputQueue&) = delete;

  private:
    OutputQueue* m_previous;
};

// Of the last `written` bytes written to fd, how many have left the queue.
DWORD BytesSent(int fd, DWORD written);

// Waits, looking every millisecond, until fd's output queue is empty: kReady. kDeadline
// when the deadline (CLOCK_MONOTONIC, kNoDeadline for none) passes first, with *written
// cut to the bytes that left; kHungUp when the other end goes; kFailed with errno set.
WaitResult WaitUntilSent(int fd, int timer, int64_t deadline, DWORD* written);

}  // namespace posbench::comm
