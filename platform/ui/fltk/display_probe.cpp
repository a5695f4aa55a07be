#include "platform/ui/fltk/display_probe.h"

#include <X11/Xlib.h>

namespace posbench::ui::fltk {

bool DisplayAvailable() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace posbench::ui::fltk
