#pragma once
// Where a new window is centred: on its owner's window when that is shown, else on
// the screen's work area.
class Fl_Window;

namespace posbench::ui::fltk {

struct Point {
    int x = 0, y = 0;
};

Point CentrePoint(Fl_Window* owner);

}  // namespace posbench::ui::fltk
