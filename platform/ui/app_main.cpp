#include "platform/ui/app_main.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/ui/backend.h"
#include "platform/ui/win_app.h"
#if POSBENCH_UI_FLTK
#include "platform/ui/fltk/end_signals.h"
#include "platform/ui/fltk/fltk_backend.h"
#include "platform/ui/fltk/window_class.h"
#elif POSBENCH_UI_WIN32
#include "platform/ui/win32/win32_backend.h"
#endif

namespace posbench::ui {

int RunApplication(const ResourceSet& resources) {
    // The system's texts (the error boxes) in the user's language where its locale is
    // installed; an unknown one leaves "C". Numbers keep "C", so that no text or wire
    // byte ever carries a decimal comma.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    const char* name = resources.programName.empty() ? "program" : resources.programName.c_str();
    RegisterResources(resources);
#if POSBENCH_UI_FLTK
    std::unique_ptr<Backend> backend = fltk::CreateFltkBackend();
    fltk::SetWindowClass(ProgramCommandName(resources));
#elif POSBENCH_UI_WIN32
    std::unique_ptr<Backend> backend = win32::CreateWin32Backend();
#else
    std::unique_ptr<Backend> backend;
#endif
    if (backend == nullptr) {
#if POSBENCH_UI_FLTK
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            std::fprintf(stderr, "%s: no display to open its window on (is DISPLAY set?)\n", name);
        else
            std::fprintf(stderr,
                         "%s: no display to open its window on: no X server answered at %s\n", name,
                         display);
#else
        std::fprintf(stderr, "%s: built without windows (POSBENCH_GUI=OFF)\n", name);
#endif
        return 1;
    }
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fprintf(stderr, "%s: no application object\n", name);
        return 1;
    }
    const ScopedBackend installed(*backend);
#if POSBENCH_UI_FLTK
    fltk::WatchEndSignals();
#endif
    // The tools' InitInstance runs the main dialog and returns FALSE: no message loop
    // follows, only the exit processing.
    app->InitInstance();
    return app->ExitInstance();
}

}  // namespace posbench::ui
