#include "platform/ui/fltk/window_class.h"

#include <FL/Fl_Window.H>

namespace posbench::ui::fltk {

void SetWindowClass(const std::string& name) {
    // FLTK keeps its own copy and writes it, and the same with a capital first letter,
    // as the instance and class parts of WM_CLASS.
    if (!name.empty()) Fl_Window::default_xclass(name.c_str());
}

}  // namespace posbench::ui::fltk
