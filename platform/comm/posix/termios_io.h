#pragma once
// Reading and applying a device's termios2 (any rate, BOTHER included).
#include <asm/termbits.h>

namespace posbench::comm {

// Both give false with errno set when the device refuses.
bool ReadTermios(int fd, termios2* settings);
bool ApplyTermios(int fd, const termios2& settings);

// Discards input the device holds but nobody has read yet.
bool FlushInput(int fd);

}  // namespace posbench::comm
