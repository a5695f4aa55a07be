#pragma once
// Where a new window is centred: on its owner's window when that is shown, else on
// the screen's work area, or on its left or right half when $POSBENCH_WINDOW_SIDE says
// "left" or "right" (so that two tools started together stand side by side).
class Fl_Window;

namespace posbench::ui::fltk {

struct Point {
    int x = 0, y = 0;
};

Point CentrePoint(Fl_Window* owner);

// The top-left corner for a window of this size centred on CentrePoint(owner), moved
// as little as needed to keep it on the work area.
Point WindowOrigin(Fl_Window* owner, int width, int height);

}  // namespace posbench::ui::fltk
