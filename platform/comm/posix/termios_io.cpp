/*
 * Wraps three terminal ioctls as true-or-false calls; a failed one leaves its errno for the caller
 * to read.
 */
#include "platform/comm/posix/termios_io.h"

#include <sys/ioctl.h>

namespace posbench::comm {

bool ReadTermios(int fd, termios2* settings) {
    return ::ioctl(fd, TCGETS2, settings) == 0;
}

bool ApplyTermios(int fd, const termios2& settings) {
    return ::ioctl(fd, TCSETS2, &settings) == 0;
}

bool FlushInput(int fd) {
    return ::ioctl(fd, TCFLSH, TCIFLUSH) == 0;
}

}  // namespace posbench::comm
