#pragma once
// A program a test starts: directly (no shell, no PATH search), with the test's
// environment, and where asked in a working directory of its own and with its output
// in files. It is killed if it still runs when the object goes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/read_text.h"
#include "tests/support/timing.h"

extern char** environ;

namespace posbench::testing {

struct SpawnOptions {
    std::string dir;         // the working directory; empty: the test's own
    std::string outputFile;  // standard output; empty: the test's own
    std::string errorFile;   // standard error; empty: the test's own; may be outputFile
};

// In dir, with both output streams in the one file log.
inline SpawnOptions LoggedIn(const std::string& dir, const std::string& log) {
    return {dir, log, log};
}

class SpawnedProgram {
  public:
    explicit SpawnedProgram(std::vector<std::string> args, const SpawnOptions& options = {}) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!options.dir.empty())
            posix_spawn_file_actions_addchdir_np(&actions, options.dir.c_str());
        constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC;
        if (!options.outputFile.empty())
            posix_spawn_file_actions_addopen(&actions, 1, options.outputFile.c_str(), kFlags, 0600);
        if (!options.errorFile.empty() && options.errorFile == options.outputFile)
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        else if (!options.errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, options.errorFile.c_str(), kFlags, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~SpawnedProgram() {
        if (pid_ > 0) Stop(SIGKILL);
    }
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    bool Started() const { return pid_ > 0 || exitCode_.has_value(); }

    // Waits up to the limit for the program to end by itself: its exit code (-1 when a
    // signal ended it), or nothing while it still runs.
    std::optional<int> WaitExit(std::chrono::milliseconds limit) {
        WaitFor(
            [&] {
                int status = 0;
                if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) != pid_) return pid_ <= 0;
                Ended(status);
                return true;
            },
            limit, std::chrono::milliseconds(20));
        return exitCode_;
    }

    // Sends the signal and waits for the end: the exit code (-1 when the signal ended it).
    // A program that has not ended 10 s after the signal is killed, and gives -1: a
    // program that ignores its stop signal fails its test instead of hanging it.
    int Stop(int signal = SIGTERM) {
        if (pid_ > 0) {
            ::kill(pid_, signal);
            if (!WaitExit(std::chrono::seconds(10))) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                pid_ = -1;
                exitCode_ = -1;
            }
        }
        return exitCode_.value_or(-1);
    }

  private:
    void Ended(int status) {
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

}  // namespace posbench::testing
