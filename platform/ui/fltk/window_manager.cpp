#include "platform/ui/fltk/window_manager.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

namespace posbench::ui::fltk {
namespace {

Atom AtomNamed(const char* name) {
    return XInternAtom(fl_display, name, False);
}

// The window a window's _NET_SUPPORTING_WM_CHECK property names, or 0.
Window CheckWindowOf(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(fl_display, window, AtomNamed("_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
        named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr) XFree(data);
    return named;
}

// Keeps the X errors of one request to itself: a check window may be gone.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

bool WindowManagerRunning() {
    fl_open_display();
    const Window check = CheckWindowOf(RootWindow(fl_display, fl_screen));
    if (check == 0) return false;
    // A window manager that ended leaves the root's property behind; a live one's check
    // window names itself.
    XSync(fl_display, False);
    XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
    const Window self = CheckWindowOf(check);
    XSync(fl_display, False);
    XSetErrorHandler(previous);
    return self == check;
}

void StartKeyboardMoveResize(Fl_Window* window, bool size) {
    if (window == nullptr || !window->shown()) return;
    constexpr long kSizeKeyboard = 9, kMoveKeyboard = 10, kFromApplication = 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = fl_xid(window);
    event.xclient.message_type = AtomNamed("_NET_WM_MOVERESIZE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = window->x_root() + window->w() / 2;
    event.xclient.data.l[1] = window->y_root() + window->h() / 2;
    event.xclient.data.l[2] = size ? kSizeKeyboard : kMoveKeyboard;
    event.xclient.data.l[3] = 0;  // no button: the keyboard
    event.xclient.data.l[4] = kFromApplication;
    // Our own grabs (the menu just closed) must be gone before the manager takes its own.
    XUngrabPointer(fl_display, CurrentTime);
    XUngrabKeyboard(fl_display, CurrentTime);
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(fl_display);
}

void MarkAsDialogOf(Fl_Window* box, Fl_Window* owner) {
    if (box == nullptr || !box->shown()) return;
    const Window xid = fl_xid(box);
    if (owner != nullptr && owner->shown()) XSetTransientForHint(fl_display, xid, fl_xid(owner));
    const Atom dialogType = AtomNamed("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(fl_display, xid, AtomNamed("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialogType), 1);
    // Motif hints: move and close only; a border, a title and its menu, no other buttons.
    constexpr long kFunctions = 1, kDecorations = 2;
    constexpr long kFuncMove = 4, kFuncClose = 32;
    constexpr long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16;
    const long hints[5] = {kFunctions | kDecorations, kFuncMove | kFuncClose,
                           kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
    const Atom motif = AtomNamed("_MOTIF_WM_HINTS");
    XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

}  // namespace posbench::ui::fltk
