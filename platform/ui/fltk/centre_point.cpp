#include "platform/ui/fltk/centre_point.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace posbench::ui::fltk {

Point CentrePoint(Fl_Window* owner) {
    if (owner != nullptr && owner->shown())
        return {owner->x() + owner->w() / 2, owner->y() + owner->h() / 2};
    int sx, sy, sw, sh;
    Fl::screen_work_area(sx, sy, sw, sh);
    return {sx + sw / 2, sy + sh / 2};
}

}  // namespace posbench::ui::fltk
