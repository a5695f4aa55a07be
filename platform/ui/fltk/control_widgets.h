#pragma once
// The FLTK widget that shows each kind of control, kept in step with the control's
// state: built from the state, updated on each change, and feeding the operator's
// actions back as notifications. Colours are asked through the dialog's colour
// request each time a control is drawn.
#include "platform/ui/window_node.h"

class Fl_Widget;

namespace posbench::ui::fltk {

// Builds the widget inside the current group, at the given pixel rectangle; a combo
// box's list drops down listHeight pixels tall.
Fl_Widget* CreateControlWidget(HWND control, int x, int y, int w, int h, int fontSize,
                               int listHeight = 0);
// A key for the focused control before the dialog's own keys (a combo's arrows, F4).
// True when the control used it.
bool HandleControlKey(HWND control);
void UpdateControlWidget(HWND control, Change what);
// The control shown by a widget (or by the widget's parent, for a combo's parts).
HWND ControlOf(Fl_Widget* widget);
// The multi-line edit boxes that keep Enter for themselves.
bool WantsReturn(HWND control);

}  // namespace posbench::ui::fltk
