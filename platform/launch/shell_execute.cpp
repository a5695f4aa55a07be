#include <atomic>

#include "platform/launch/launch.h"
#include "platform/launch/system_launcher.h"

namespace posbench::launch {
namespace {

std::atomic<ProgramLauncher*> g_launcher{nullptr};

}  // namespace

ScopedProgramLauncher::ScopedProgramLauncher(ProgramLauncher& launcher)
    : m_previous(g_launcher.exchange(&launcher)) {}

ScopedProgramLauncher::~ScopedProgramLauncher() {
    g_launcher.store(m_previous);
}

}  // namespace posbench::launch

HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand) {
    using namespace posbench::launch;
    const LaunchRequest request{owner,
                                operation != nullptr ? operation : "",
                                file != nullptr ? file : "",
                                parameters != nullptr ? parameters : "",
                                directory != nullptr ? directory : "",
                                showCommand};
    if (ProgramLauncher* launcher = g_launcher.load()) return launcher->Launch(request);
    return SystemLauncher().Launch(request);
}
