// What each key does to a drop-down combo box with an edit field, with its list closed
// and dropped: the rules the real windows follow, checked without a display.
#include "platform/ui/fltk/combo_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace posbench::ui::fltk;
using Action = ComboKeyResult::Action;

// Indexes run from 0 to 4, so a result of 4 in the tables below is the last item.
const std::vector<std::string> kPorts = {"1", "10", "2", "3", "7"};
const std::vector<std::string> kParity = {"None", "Odd", "Even", "Mark", "Space"};

// One key press with the state before it and the expected result. A current of -1 means that no
// item is selected or highlighted. The index is compared unless the action is Ignore, so the 0 in
// those rows is a filler.
struct Case {
    const char* what;
    ComboKeyPress press;
    bool dropped;
    int current;
    Action action;
    int index;
};

// Runs each row as a separate step: nothing carries over from one to the next, since the selection
// and the dropped state are passed in. The page is the number of items in view; the default of 4
// makes Page Up and Page Down move by 3.
void Check(const std::vector<std::string>& items, const std::vector<Case>& cases, int page = 4) {
    for (const Case& c : cases) {
        const ComboKeyResult r = ComboKeyStep(c.press, c.dropped, items, c.current, page);
        EXPECT_EQ(r.action, c.action) << c.what;
        // An ignored key goes on to the edit field or the dialog, and its index has no meaning.
        if (c.action != Action::Ignore) {
            EXPECT_EQ(r.index, c.index) << c.what;
        }
    }
}

// With the list closed, the plain arrows select at once and stop at the ends without wrapping;
// from no selection both go to item 0. Stepping past an end still gives Select with the same
// index, not Ignore, so the key does not reach the field. Opening keeps the current index, even
// -1. Alt turns the arrows into openers but takes F4 away from the combo box.
TEST(ComboKeys, ClosedListArrowsStepTheSelectionAndOtherKeysBelongToTheField) {
    Check(kPorts,
          {
              {"Down from none", {ComboKey::Down}, false, -1, Action::Select, 0},
              {"Up from none", {ComboKey::Up}, false, -1, Action::Select, 0},
              {"Down", {ComboKey::Down}, false, 1, Action::Select, 2},
              {"Up", {ComboKey::Up}, false, 2, Action::Select, 1},
              {"Down at the end stays", {ComboKey::Down}, false, 4, Action::Select, 4},
              {"Up at the top stays", {ComboKey::Up}, false, 0, Action::Select, 0},
              {"F4 drops", {ComboKey::F4}, false, 2, Action::Open, 2},
              {"Alt+Down drops", {ComboKey::Down, true}, false, -1, Action::Open, -1},
              {"Alt+Up drops", {ComboKey::Up, true}, false, 3, Action::Open, 3},
              {"Home edits", {ComboKey::Home}, false, 3, Action::Ignore, 0},
              {"End edits", {ComboKey::End}, false, 3, Action::Ignore, 0},
              {"a digit is typed", {ComboKey::Letter, false, '7'}, false, 0, Action::Ignore, 0},
              {"Enter is the dialog's", {ComboKey::Enter}, false, 0, Action::Ignore, 0},
              {"Esc is the dialog's", {ComboKey::Escape}, false, 0, Action::Ignore, 0},
              {"Alt+F4 is the dialog's", {ComboKey::F4, true}, false, 0, Action::Ignore, 0},
          });
    // An empty list has nothing to step to, but still drops.
    Check({}, {
                  {"Down, empty", {ComboKey::Down}, false, -1, Action::Ignore, 0},
                  {"F4, empty", {ComboKey::F4}, false, -1, Action::Open, -1},
              });
}

// Keys here move a highlight, and the choice is made on Take. A page keeps one item in view: from
// 0 it goes to 3, from 3 it would reach 6 and stops at 4, and from 4 back to 1. With no highlight,
// Page Down counts from item 0 and gives 3, not from -1, which would give 2. Take can carry -1, so
// the caller must cope with no item. An unknown key gives Move to the same index, which keeps it
// from the edit field.
TEST(ComboKeys, DroppedListMovesTheHighlightAndTakesOrCancels) {
    Check(kPorts,
          {
              {"Down from none", {ComboKey::Down}, true, -1, Action::Move, 0},
              {"Down", {ComboKey::Down}, true, 0, Action::Move, 1},
              {"Up", {ComboKey::Up}, true, 3, Action::Move, 2},
              {"Home", {ComboKey::Home}, true, 3, Action::Move, 0},
              {"End", {ComboKey::End}, true, 1, Action::Move, 4},
              {"Page Down", {ComboKey::PageDown}, true, 0, Action::Move, 3},
              {"Page Down stops at the end", {ComboKey::PageDown}, true, 3, Action::Move, 4},
              {"Page Up", {ComboKey::PageUp}, true, 4, Action::Move, 1},
              {"Page Down from none", {ComboKey::PageDown}, true, -1, Action::Move, 3},
              {"Page Up from none", {ComboKey::PageUp}, true, -1, Action::Move, 0},
              {"Enter takes", {ComboKey::Enter}, true, 2, Action::Take, 2},
              {"Tab takes", {ComboKey::Tab}, true, 2, Action::Take, 2},
              {"F4 takes", {ComboKey::F4}, true, 1, Action::Take, 1},
              {"Alt+Up takes", {ComboKey::Up, true}, true, 4, Action::Take, 4},
              {"Alt+Down takes", {ComboKey::Down, true}, true, 0, Action::Take, 0},
              {"Enter with nothing highlighted", {ComboKey::Enter}, true, -1, Action::Take, -1},
              {"Esc cancels", {ComboKey::Escape}, true, 3, Action::Cancel, 3},
              {"other keys stay in the list", {ComboKey::Other}, true, 2, Action::Move, 2},
          });
}

// The search starts after the current item, ignores case and goes round the end, with the current
// item tried last. No match leaves the highlight where it was.
TEST(ComboKeys, ALetterJumpsToTheNextItemStartingWithIt) {
    Check(kParity, {
                       {"from none", {ComboKey::Letter, false, 'o'}, true, -1, Action::Move, 1},
                       {"any case", {ComboKey::Letter, false, 'E'}, true, 0, Action::Move, 2},
                       {"no item: stays", {ComboKey::Letter, false, 'x'}, true, 3, Action::Move, 3},
                   });
    // The items with b are at 1, 2 and 4. From 2 the search passes "Charlie" and stops at 4; from
    // 4 it goes round past "Alpha" to 1. The only item with a finds itself again after a full
    // round.
    const std::vector<std::string> items = {"Alpha", "beta", "Bravo", "Charlie", "box"};
    Check(items,
          {
              {"next b", {ComboKey::Letter, false, 'b'}, true, 1, Action::Move, 2},
              {"after the last b", {ComboKey::Letter, false, 'b'}, true, 2, Action::Move, 4},
              {"round to the first b", {ComboKey::Letter, false, 'B'}, true, 4, Action::Move, 1},
              {"the only a, again", {ComboKey::Letter, false, 'a'}, true, 0, Action::Move, 0},
          });
    // The same digit is ignored while the list is closed, because there it is typed into the
    // field.
    Check(kPorts, {
                      {"digits jump too", {ComboKey::Letter, false, '7'}, true, 0, Action::Move, 4},
                  });
}

}  // namespace
