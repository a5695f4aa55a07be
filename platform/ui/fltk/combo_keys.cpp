/*
 * Works out what a key press means for the combo without touching any widget: the caller passes in
 * the state and applies the returned action and index. Keys that open or close the list are
 * settled first, because they do not depend on the item count; index arithmetic comes after the
 * empty-list exits.
 */
#include "platform/ui/fltk/combo_keys.h"

#include <algorithm>
#include <cctype>

namespace posbench::ui::fltk {
namespace {

using Action = ComboKeyResult::Action;

// Needs count of at least 1, since std::clamp is undefined when the upper bound is below the
// lower; ComboKeyStep returns early on an empty list.
int Clamp(int index, int count) {
    return std::clamp(index, 0, count - 1);
}

// The next item after `current` whose text starts with the letter (any case), going
// round the list; `current` when none does.
int NextWithLetter(const std::vector<std::string>& items, int current, char letter) {
    const int count = static_cast<int>(items.size());
    const int lower = std::tolower(static_cast<unsigned char>(letter));
    // Running up to count tests the current item last. With 3 items and current 2, step 1 gives 3
    // % 3 = 0; with no selection it also starts at 0.
    for (int step = 1; step <= count; ++step) {
        const int i = ((current < 0 ? -1 : current) + step) % count;
        const std::string& text = items[static_cast<size_t>(i)];
        if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == lower) return i;
    }
    return current;
}

}  // namespace

ComboKeyResult ComboKeyStep(const ComboKeyPress& press, bool dropped,
                            const std::vector<std::string>& items, int current, int page) {
    const int count = static_cast<int>(items.size());
    // Alt+F4 is excluded so that, with the list closed, it comes back as Ignore and can still
    // close the dialog.
    const bool toggle = (press.key == ComboKey::F4 && !press.alt) ||
                        (press.alt && (press.key == ComboKey::Up || press.key == ComboKey::Down));
    if (!dropped) {
        if (toggle) return {Action::Open, current};
        if (press.alt || count == 0) return {};
        // From no selection, either arrow starts at the first item.
        if (press.key == ComboKey::Down)
            return {Action::Select, current < 0 ? 0 : Clamp(current + 1, count)};
        // At the first item the result is still Select with index 0, so the key counts as used
        // although nothing changes.
        if (press.key == ComboKey::Up)
            return {Action::Select, current < 0 ? 0 : Clamp(current - 1, count)};
        return {};
    }
    if (toggle || press.key == ComboKey::Enter || press.key == ComboKey::Tab)
        return {Action::Take, current};
    if (press.key == ComboKey::Escape) return {Action::Cancel, current};
    if (press.alt || count == 0) return {Action::Move, current};  // the list keeps every key
    // One item less than a page: page 8 moves by 7, while page 0 or 1 still moves by 1.
    const int step = std::max(1, page - 1);
    switch (press.key) {
        case ComboKey::Down:
            return {Action::Move, current < 0 ? 0 : Clamp(current + 1, count)};
        case ComboKey::Up:
            return {Action::Move, current < 0 ? 0 : Clamp(current - 1, count)};
        case ComboKey::PageDown:
            return {Action::Move, Clamp(std::max(current, 0) + step, count)};
        case ComboKey::PageUp:
            return {Action::Move, Clamp(std::max(current, 0) - step, count)};
        case ComboKey::Home:
            return {Action::Move, 0};
        case ComboKey::End:
            return {Action::Move, count - 1};
        case ComboKey::Letter:
            return {Action::Move, NextWithLetter(items, current, press.letter)};
        default:
            return {Action::Move, current};
    }
}

}  // namespace posbench::ui::fltk
