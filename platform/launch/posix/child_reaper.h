#pragma once
// Collects the exit of a started program in the background, so that it leaves no zombie
// behind and nobody has to wait for it. Works without a SIGCHLD handler.
#include <sys/types.h>

namespace posbench::launch {

void ReapInBackground(pid_t child);

}  // namespace posbench::launch
