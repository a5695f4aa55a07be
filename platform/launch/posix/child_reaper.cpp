#include "platform/launch/posix/child_reaper.h"

#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace posbench::launch {

void ReapInBackground(pid_t child) {
    auto reap = [child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until we end, which is harmless.
    }
}

}  // namespace posbench::launch
