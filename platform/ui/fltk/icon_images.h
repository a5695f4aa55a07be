#pragma once
// The pictures of icon resources as FLTK images, made once per icon and size.
#include "platform/ui/ui_types.h"

class Fl_RGB_Image;

namespace posbench::ui::fltk {

// The icon's picture of the given size (or its nearest), or null.
Fl_RGB_Image* IconImage(HICON icon, int size);
void DrawIcon(HICON icon, int x, int y, int size = 32);

}  // namespace posbench::ui::fltk
