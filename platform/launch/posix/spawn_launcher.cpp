#include "platform/launch/posix/spawn_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/launch/drive_path.h"
#include "platform/launch/parameter_split.h"
#include "platform/launch/posix/child_reaper.h"
#include "platform/launch/system_launcher.h"

extern char** environ;

namespace posbench::launch {
namespace {

// The ShellExecuteA result for an errno from starting a program.
int SpawnErrorResult(int error) {
    switch (error) {
        case ENOENT:
        case ENAMETOOLONG:
        case ELOOP:
            return SE_ERR_FNF;
        case ENOTDIR:
            return SE_ERR_PNF;
        case ENOEXEC:
            return SE_ERR_BAD_FORMAT;
        case ENOMEM:
        case EAGAIN:
            return SE_ERR_OOM;
        default:
            return SE_ERR_ACCESSDENIED;
    }
}

HINSTANCE Result(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code));
}

int CheckProgram(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return SpawnErrorResult(errno);
    if (!S_ISREG(info.st_mode)) return SE_ERR_ACCESSDENIED;
    if (access(path.c_str(), X_OK) != 0) return SE_ERR_ACCESSDENIED;
    return 0;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Owns the spawn settings for one start.
class SpawnSetup {
  public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool Prepare(const std::optional<std::string>& directory) {
        if (directory &&
            posix_spawn_file_actions_addchdir_np(&m_actions, directory->c_str()) != 0) {
            return false;
        }
        // Our descriptors (an open serial port among them) stay ours.
        if (posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) !=
                0 ||
            posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1) != 0) {
            return false;
        }
        // Signals we ignore or block would otherwise stay ignored or blocked in the child.
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        return posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
               posix_spawnattr_setflags(&m_attributes,
                                        POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }

    int Spawn(pid_t* pid, const std::string& program, const std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        return posix_spawn(pid, program.c_str(), &m_actions, &m_attributes, argv.data(), environ);
    }

  private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

}  // namespace

HINSTANCE SpawnLauncher::Launch(const LaunchRequest& request) {
    if (!request.operation.empty() && strcasecmp(request.operation.c_str(), "open") != 0) {
        return Result(SE_ERR_NOASSOC);
    }
    const std::string root = DriveCRoot();
    const std::optional<std::string> program = MapDriveCPath(request.file, root);
    if (!program) return Result(SE_ERR_FNF);
    std::optional<std::string> directory;
    if (!request.directory.empty()) {
        directory = MapDriveCPath(request.directory, root);
        if (!directory || !IsDirectory(*directory)) return Result(SE_ERR_PNF);
    }
    if (const int refused = CheckProgram(*program); refused != 0) return Result(refused);

    std::vector<std::string> arguments{*program};
    for (std::string& argument : SplitParameters(request.parameters)) {
        arguments.push_back(std::move(argument));
    }
    SpawnSetup setup;
    if (!setup.Prepare(directory)) return Result(SE_ERR_OOM);
    pid_t child = 0;
    if (const int error = setup.Spawn(&child, *program, arguments); error != 0) {
        return Result(SpawnErrorResult(error));
    }
    ReapInBackground(child);
    return Result(SE_LAUNCHED);
}

ProgramLauncher& SystemLauncher() {
    static SpawnLauncher spawner;
    return spawner;
}

}  // namespace posbench::launch
