#pragma once
// The window class (WM_CLASS) every window of the program carries, so that desktops match
// its windows with its menu entry (StartupWMClass) and group them under its icon.
#include <string>

namespace posbench::ui::fltk {

// Sets the class of every window shown afterwards; "valmora" gives WM_CLASS "valmora",
// "Valmora". An empty name leaves the toolkit's own.
void SetWindowClass(const std::string& name);

}  // namespace posbench::ui::fltk
