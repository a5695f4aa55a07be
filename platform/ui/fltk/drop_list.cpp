/*
 * Runs a combo box's dropped list in an event loop of its own. RunDropList places the window,
 * grabs input for it and waits until it hides; meanwhile keys pass through ComboKeyOfEvent and
 * ComboKeyStep, which answer take, cancel or move, and clicks on an item arrive through the
 * browser's callback. Taking and cancelling both end in Close, which stores the result that
 * RunDropList reads after the loop. Item indexes count from 0 here, while the browser's lines
 * count from 1.
 */
#include "platform/ui/fltk/drop_list.h"

#include <FL/Fl.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Menu_Window.H>

#include <algorithm>
#include <cctype>

#include "platform/ui/fltk/end_signals.h"

namespace posbench::ui::fltk {
namespace {

using Action = ComboKeyResult::Action;

class DropListWindow : public Fl_Menu_Window {
  public:
    DropListWindow(int x, int y, int w, int h, const std::vector<std::string>& items, int current,
                   int fontSize)
        : Fl_Menu_Window(x, y, w, h), m_items(items) {
        m_browser = new Fl_Hold_Browser(0, 0, w, h);
        m_browser->box(FL_BORDER_BOX);
        m_browser->textsize(fontSize);
        m_browser->format_char(0);  // item texts as they are: no '@' formatting
        m_browser->column_char(0);
        m_browser->has_scrollbar(Fl_Browser_::VERTICAL);
        for (const std::string& item : items) m_browser->add(item.c_str());
        m_browser->when(FL_WHEN_RELEASE);
        m_browser->callback(Clicked, this);
        end();
        // Comes last because Highlight checks the index against the browser's size, so the items
        // must be in it already.
        Highlight(current);
    }
    DropListChoice Choice() const { return m_choice; }

    int handle(int event) override {
        if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
            const ComboKeyResult r =
                ComboKeyStep(ComboKeyOfEvent(), true, m_items, m_highlight, VisibleRows());
            if (r.action == Action::Take) Close(true, r.index);
            if (r.action == Action::Cancel) Close(false, -1);
            if (r.action == Action::Move) Highlight(r.index);
            return 1;  // the list keeps every key while it is dropped
        }
        // Event positions are relative to this window, so under the grab a press elsewhere falls
        // outside 0..w, 0..h.
        if (event == FL_PUSH && !Fl::event_inside(0, 0, w(), h())) {
            Close(false, -1);  // a click elsewhere closes the list
            return 1;
        }
        return Fl_Menu_Window::handle(event);
    }

  private:
    static void Clicked(Fl_Widget*, void* data) {
        auto* self = static_cast<DropListWindow*>(data);
        if (self->m_browser->value() > 0) self->Close(true, self->m_browser->value() - 1);
    }
    // Keeps m_highlight, from which the next key step starts, in line with the browser's
    // selection. An index outside the items, such as -1, clears the selection. Otherwise the list
    // scrolls only if the line is out of view, and just far enough to bring it to the nearer edge.
    void Highlight(int index) {
        m_highlight = index;
        if (index < 0 || index >= m_browser->size()) {
            m_browser->deselect();
            return;
        }
        const int line = index + 1;
        m_browser->select(line);
        if (!m_browser->displayed(line)) {
            if (line < m_browser->topline())
                m_browser->topline(line);
            else
                m_browser->bottomline(line);
        }
    }
    // Estimates a row as the text size plus 4 and takes 2 off the height for the border: height
    // 102 with text size 11 gives 100 / 15 = 6 rows. It is at least 1, even for a very low list.
    int VisibleRows() const {
        const int row = m_browser->textsize() + 4;
        return std::max(1, (h() - 2) / row);
    }
    void Close(bool taken, int index) {
        m_choice = {taken, index};
        hide();
    }
    Fl_Hold_Browser* m_browser = nullptr;
    // A reference, not a copy: the caller's vector must outlive the window, because each key step
    // reads it.
    const std::vector<std::string>& m_items;
    int m_highlight = -1;
    DropListChoice m_choice;
};

}  // namespace

ComboKeyPress ComboKeyOfEvent() {
    ComboKeyPress press;
    press.alt = Fl::event_state(FL_ALT) != 0;
    switch (Fl::event_key()) {
        case FL_Up:
            press.key = ComboKey::Up;
            break;
        case FL_Down:
            press.key = ComboKey::Down;
            break;
        case FL_Page_Up:
            press.key = ComboKey::PageUp;
            break;
        case FL_Page_Down:
            press.key = ComboKey::PageDown;
            break;
        case FL_Home:
            press.key = ComboKey::Home;
            break;
        case FL_End:
            press.key = ComboKey::End;
            break;
        case FL_F + 4:
            press.key = ComboKey::F4;
            break;
        case FL_Enter:
        case FL_KP_Enter:
            press.key = ComboKey::Enter;
            break;
        case FL_Escape:
            press.key = ComboKey::Escape;
            break;
        case FL_Tab:
            press.key = ComboKey::Tab;
            break;
        default: {
            const char* text = Fl::event_text();
            // A letter is one printable byte without Ctrl, Alt or Meta; a character of several
            // UTF-8 bytes does not count. The cast matters because isprint is undefined for
            // negative char values.
            if (Fl::event_length() == 1 && !Fl::event_state(FL_CTRL | FL_ALT | FL_META) &&
                std::isprint(static_cast<unsigned char>(text[0]))) {
                press.key = ComboKey::Letter;
                press.letter = text[0];
            }
            break;
        }
    }
    return press;
}

DropListChoice RunDropList(Fl_Widget* field, const std::vector<std::string>& items, int current,
                           int listHeight, int fontSize) {
    Fl_Window* window = field->window();
    const int fieldX = window->x_root() + field->x();
    const int fieldY = window->y_root() + field->y();
    int sx, sy, sw, sh;
    Fl::screen_xywh(sx, sy, sw, sh, fieldX, fieldY);
    // Below the field; above it only when the list would leave the screen below.
    int y = fieldY + field->h();
    // On a screen 1080 high, a field at 1000 of height 20 with a list of 120 would reach 1140, so
    // the list opens at 880. If neither side has room it stays below.
    if (y + listHeight > sy + sh && fieldY - listHeight >= sy) y = fieldY - listHeight;

    Fl_Group* const previousGroup = Fl_Group::current();
    Fl_Group::current(nullptr);  // a window of its own, not a child of the dialog
    DropListWindow list(fieldX, y, field->w(), listHeight, items, current, fontSize);
    Fl_Group::current(previousGroup);
    list.show();
    Fl_Window* const previousGrab = Fl::grab();
    // While a grab is set, the backend's Dispatch skips the dialog's own keys, so Esc closes this
    // list and not the dialog.
    Fl::grab(&list);
    while (list.shown() && !EndRequested()) Fl::wait();
    Fl::grab(previousGrab);
    // If an end request broke the loop, Close never ran and this is still the default: not taken,
    // index -1.
    return list.Choice();
}

}  // namespace posbench::ui::fltk
