#include "platform/ui/fltk/display_probe.h"

#include <FL/x.H>

namespace posbench::ui::fltk {

bool OpenDisplayForFltk() {
    // One connection, kept for FLTK: a probe that closed its own connection first could
    // leave the server without clients, and an X server that resets then refuses the
    // next connection for a moment.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    fl_open_display(display);
    return true;
}

}  // namespace posbench::ui::fltk
