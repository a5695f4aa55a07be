#pragma once
// The dropped list of a combo box: a borderless window under the combo's field (above
// it only where the screen has no room below), as wide as the combo and as tall as the
// template gives the list, with a vertical scroll bar when the items do not fit. It
// holds the keyboard and the mouse until an item is taken or the list is closed.
#include <string>
#include <vector>

#include "platform/ui/fltk/combo_keys.h"

class Fl_Widget;

namespace posbench::ui::fltk {

struct DropListChoice {
    bool taken = false;  // false: closed without a choice (Esc, a click elsewhere)
    int index = -1;
};

// Runs the list for `field` (the combo widget) until it closes; `current` is
// highlighted first.
DropListChoice RunDropList(Fl_Widget* field, const std::vector<std::string>& items, int current,
                           int listHeight, int fontSize);

// The key of the event being handled, in the terms of the combo's key rules.
ComboKeyPress ComboKeyOfEvent();

}  // namespace posbench::ui::fltk
