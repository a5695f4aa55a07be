#pragma once
// What a key does to a drop-down combo box with an edit field, as on Windows: with the
// list closed, Up/Down step the selection (each step is a selection change) and F4 or
// Alt+Down/Alt+Up drop the list; every other key belongs to the edit field. With the
// list dropped, the arrows, Page Up/Down, Home, End and a typed letter move the
// highlight; Enter, F4 and Alt+Up/Alt+Down take it, Esc leaves the selection as it was.
// A pure function, no FLTK.
#include <string>
#include <vector>

namespace posbench::ui::fltk {

enum class ComboKey {
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    F4,
    Enter,
    Escape,
    Tab,
    Letter,
    Other
};

struct ComboKeyPress {
    ComboKey key = ComboKey::Other;
    bool alt = false;
    char letter = 0;  // for ComboKey::Letter
};

struct ComboKeyResult {
    enum class Action {
        Ignore,  // not the combo's key: the edit field or the dialog has it
        Select,  // closed list: select `index` (a selection change when it differs)
        Open,    // drop the list
        Move,    // dropped list: highlight `index`
        Take,    // dropped list: close it and select `index` (none when negative)
        Cancel,  // dropped list: close it, the selection unchanged
    } action = Action::Ignore;
    int index = -1;
};

// `current` is the selection (list closed) or the highlighted item (list dropped),
// negative for none; `page` is the number of items the dropped list shows at once.
ComboKeyResult ComboKeyStep(const ComboKeyPress& press, bool dropped,
                            const std::vector<std::string>& items, int current, int page);

}  // namespace posbench::ui::fltk
