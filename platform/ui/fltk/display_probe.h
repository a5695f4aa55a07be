#pragma once
// Whether an X display can be opened, asked without FLTK (which exits when it
// cannot open one).
namespace posbench::ui::fltk {
bool DisplayAvailable();
}
