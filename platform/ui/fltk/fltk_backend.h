#pragma once
// Real windows with FLTK 1.3. Only this folder includes FLTK.
#include <memory>

#include "platform/ui/backend.h"

namespace posbench::ui::fltk {

// The backend on the display named by $DISPLAY, with its message-box presenter
// installed; null when there is no display to open.
std::unique_ptr<Backend> CreateFltkBackend();

// Start-up work that waits for the first window to be on the screen; every window
// calls it as it paints, and it acts once.
void BeforeFirstPaint();

// Pixels per dialog unit are 1.5 across and 1.625 down times this (the screen's DPI
// over 96).
double DisplayScale();
int UnitsToPixelsX(int units);
int UnitsToPixelsY(int units);

}  // namespace posbench::ui::fltk
