#include "platform/ui/fltk/display_probe.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <clocale>
#include <cstdio>

namespace posbench::ui::fltk {
namespace {

// What FLTK does with an X error when it opens the display itself: say which request
// failed and go on.
int ReportXError(Display* display, XErrorEvent* error) {
    char request[128], what[128], text[128];
    std::snprintf(request, sizeof request, "XRequest.%d", error->request_code);
    XGetErrorDatabaseText(display, "", request, request, what, sizeof what);
    XGetErrorText(display, error->error_code, text, sizeof text);
    Fl::warning("%s: %s 0x%lx", what, text, error->resourceid);
    return 0;
}

// A lost connection ends the program, as with FLTK's own handler.
int ConnectionLost(Display*) {
    Fl::fatal("X I/O error");
    return 0;
}

}  // namespace

bool OpenDisplay() {
    if (fl_display != nullptr) return true;
    std::setlocale(LC_CTYPE, "");
    XSetLocaleModifiers("");
    XSetIOErrorHandler(ConnectionLost);
    XSetErrorHandler(ReportXError);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    fl_open_display(display);
    return true;
}

}  // namespace posbench::ui::fltk
