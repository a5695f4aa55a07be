#pragma once
// A program a test starts directly (no shell) with the test's environment, optionally
// in a working directory of its own and with its output in a file. Killed when the
// object goes, if it still runs.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace posbench::xsession {

class ChildProgram {
  public:
    explicit ChildProgram(std::vector<std::string> args, const std::string& dir = "",
                          const std::string& output = "");
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return m_pid > 0 || m_status.has_value(); }
    // Waits up to the time given for the program to end by itself; its exit code, or
    // -1 when a signal ended it; nothing while it still runs.
    std::optional<int> WaitExit(double seconds);
    // Sends the signal and waits for the end; the exit code as above.
    int Stop(int signal);

  private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

}  // namespace posbench::xsession
