#include "platform/launch/system_launcher.h"

#include "platform/launch/win32/shell32_calls.h"

namespace posbench::launch {
namespace {

// The paths go to the system as given: c:\pos\drovak.exe is the system's drive C.
class ShellLauncher : public ProgramLauncher {
  public:
    HINSTANCE Launch(const LaunchRequest& r) override {
        return reinterpret_cast<HINSTANCE>(win32::ShellExecuteA(
            r.operation.empty() ? nullptr : r.operation.c_str(), r.file.c_str(),
            r.parameters.empty() ? nullptr : r.parameters.c_str(),
            r.directory.empty() ? nullptr : r.directory.c_str(), r.showCommand));
    }
};

}  // namespace

ProgramLauncher& SystemLauncher() {
    static ShellLauncher launcher;
    return launcher;
}

}  // namespace posbench::launch
