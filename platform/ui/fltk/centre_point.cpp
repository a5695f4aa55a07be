#include "platform/ui/fltk/centre_point.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace posbench::ui::fltk {
namespace {

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

Area WorkArea() {
    Area area;
    Fl::screen_work_area(area.x, area.y, area.w, area.h);
    return area;
}

// The part of the work area a window without an owner is centred on.
Area HomeArea() {
    Area area = WorkArea();
    const char* side = std::getenv("POSBENCH_WINDOW_SIDE");
    if (side == nullptr) return area;
    if (std::strcmp(side, "left") == 0) {
        area.w /= 2;
    } else if (std::strcmp(side, "right") == 0) {
        area.x += area.w / 2;
        area.w -= area.w / 2;
    }
    return area;
}

}  // namespace

Point CentrePoint(Fl_Window* owner) {
    if (owner != nullptr && owner->shown())
        return {owner->x() + owner->w() / 2, owner->y() + owner->h() / 2};
    const Area home = HomeArea();
    return {home.x + home.w / 2, home.y + home.h / 2};
}

Point WindowOrigin(Fl_Window* owner, int width, int height) {
    const Point centre = CentrePoint(owner);
    const Area area = WorkArea();
    // A window larger than the work area keeps its top-left corner on it.
    return {std::max(area.x, std::min(centre.x - width / 2, area.x + area.w - width)),
            std::max(area.y, std::min(centre.y - height / 2, area.y + area.h - height))};
}

}  // namespace posbench::ui::fltk
