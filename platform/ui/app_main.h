#pragma once
// A program's main: registers its resources, opens the real windows and runs the
// application object's InitInstance; the program ends when it returns.
#include "platform/ui/resources.h"

namespace posbench::ui {

// The process's exit code: the application's ExitInstance, or 1 when there is no
// display (said on standard error) or no application object.
int RunApplication(const ResourceSet& resources);

}  // namespace posbench::ui
