#pragma once
// Real Win32 dialogs: each dialog is created from its template in the system's
// in-memory form, its controls are the system's own (BUTTON, EDIT, COMBOBOX, STATIC),
// kept in step with the framework's state, and their messages come back through the
// message maps. Only the sources of this folder talk to the system, through
// user32_calls.h.
#include <memory>

#include "platform/ui/backend.h"

namespace posbench::ui::win32 {

// The backend with its message-box presenter installed.
std::unique_ptr<Backend> CreateWin32Backend();

}  // namespace posbench::ui::win32
