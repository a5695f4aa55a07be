#pragma once
// Real Win32 dialogs: each dialog is created from the program's dialog resource of its
// template id (the resource script is written from the same templates the framework
// registers), its controls are the system's own (BUTTON, EDIT, COMBOBOX, STATIC),
// kept in step with the framework's state, and their messages come back through the
// message maps. Only the sources of this folder talk to the system, through
// user32_calls.h.
#include <memory>

#include "platform/ui/backend.h"

namespace posbench::ui::win32 {

// The backend with its message-box presenter installed.
std::unique_ptr<Backend> CreateWin32Backend();

}  // namespace posbench::ui::win32
