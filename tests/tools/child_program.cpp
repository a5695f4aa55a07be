/*
 * Starts a program with posix_spawn and follows it through two fields: m_pid is positive until the
 * child has been reaped, and m_status then holds its exit code. WaitExit and Stop can both reap,
 * and both set m_pid to -1 at that point, so later calls neither wait for nor signal a process id
 * the system may have given to another process.
 */
#include "tests/tools/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace posbench::xsession {
namespace {
int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

ChildProgram::ChildProgram(std::vector<std::string> args, const std::string& dir,
                           const std::string& output) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order added, so a relative output path is resolved inside dir.
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // Has to follow the open, since it copies whatever descriptor 1 is by then.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram() {
    if (m_pid > 0) Stop(SIGKILL);
}

std::optional<int> ChildProgram::WaitExit(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (m_pid > 0) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_status = ExitCode(status);
            break;
        }
        // Tested after waitpid, so even a limit of 0 looks at the child once.
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_pid > 0 ? std::nullopt : m_status;
}

int ChildProgram::Stop(int signal) {
    if (m_pid > 0) {
        ::kill(m_pid, signal);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_status = ExitCode(status);
    }
    return m_status.value_or(-1);
}

}  // namespace posbench::xsession
