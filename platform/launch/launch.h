#pragma once
// ShellExecuteA: starts a program and does not wait for it. What every port keeps:
// - operation null, empty or "open" (without regard to case) starts file; any other
//   operation gives SE_ERR_NOASSOC and starts nothing.
// - file is started directly, never through a shell and never searched for in PATH,
//   with parameters as its arguments and directory (when given) as its working
//   directory; nothing in the texts is interpreted beyond splitting the parameters.
// - The result is above 32 once the program started; otherwise one of the SE_ERR_*
//   codes below tells why, and nothing runs. The caller never waits for the program,
//   and no finished child stays behind as a zombie.
// - The program gets no descriptor of the caller's (an open serial port stays ours);
//   on Linux its standard input is /dev/null.
// On Linux a Windows drive path ("c:\\pos\\drovak.exe") is mapped onto a directory that
// stands for drive C: $POSBENCH_DRIVE_C, else
// ${XDG_DATA_HOME:-$HOME/.local/share}/posbench/drive_c. A path off drive C, or one that
// climbs out of its root, names nothing (SE_ERR_FNF for the program, SE_ERR_PNF for the
// directory). The show command has no meaning there: the programs started have no
// window. On Windows the paths go to the system as given.
#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/ui/message_box.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

// What ShellExecuteA returns when the program did not start (above 32 means it did).
constexpr int SE_ERR_FNF = 2;           // the program is not there
constexpr int SE_ERR_PNF = 3;           // the working directory is not there
constexpr int SE_ERR_ACCESSDENIED = 5;  // the program may not be run
constexpr int SE_ERR_OOM = 8;           // no resources to start it
constexpr int SE_ERR_BAD_FORMAT = 11;   // the file is no program
constexpr int SE_ERR_NOASSOC = 31;      // an operation other than "open"
constexpr int SE_LAUNCHED = 42;         // started

HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand);

namespace posbench::launch {

struct LaunchRequest {
    HWND owner = nullptr;
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand = SW_SHOWNORMAL;
};

// Where ShellExecuteA sends its requests. The real one starts the program; tests can
// install a recorder. The result is what ShellExecuteA returns (above 32 on success).
class ProgramLauncher {
  public:
    virtual ~ProgramLauncher() = default;
    virtual HINSTANCE Launch(const LaunchRequest& request) = 0;
};

// Puts a launcher in place for every request while the object lives, as a test does,
// and restores the one before it after; with none installed, the real one starts programs.
class ScopedProgramLauncher {
  public:
    explicit ScopedProgramLauncher(ProgramLauncher& launcher);
    ~ScopedProgramLauncher();
    ScopedProgramLauncher(const ScopedProgramLauncher&) = delete;
    ScopedProgramLauncher& operator=(const ScopedProgramLauncher&) = delete;

  private:
    ProgramLauncher* m_previous;
};

// The directory that stands for drive C.
std::string DriveCRoot();

}  // namespace posbench::launch
