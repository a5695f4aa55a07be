#pragma once
// Opens the X display and gives it to FLTK; false when there is none (FLTK itself
// exits when it cannot open one).
namespace posbench::ui::fltk {
bool OpenDisplayForFltk();
}
