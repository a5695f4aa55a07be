#pragma once
// What the backend asks of the window manager, when one runs: whether there is one, a
// keyboard move or size of a window (the system menu's Move and Size), and marking a
// message box as a dialog of its owner's window.
class Fl_Window;

namespace posbench::ui::fltk {

// Whether a window manager that follows the desktop conventions runs on the display
// (its check window on the root names itself).
bool WindowManagerRunning();

// Asks the window manager to let the operator move (or size) the window with the keys.
void StartKeyboardMoveResize(Fl_Window* window, bool size);

// Makes a shown top-level window a dialog of `owner`: kept above it, typed as a dialog,
// with no minimise or maximise. Call before the window manager sees the window mapped.
void MarkAsDialogOf(Fl_Window* box, Fl_Window* owner);

}  // namespace posbench::ui::fltk
