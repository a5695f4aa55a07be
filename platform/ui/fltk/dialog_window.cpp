/*
 * Translates between FLTK events on a dialog's window and the window messages its dialog
 * understands. Painting goes out as WM_PAINT, and DrawDefault is the way back in when the window
 * should draw its own widgets. Events go to the FLTK children first, and what they leave may open
 * the system menu or become the Enter command. The close box, Alt+F4 and the system menu all end
 * in WM_SYSCOMMAND.
 */
#include "platform/ui/fltk/dialog_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>

#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/fltk/control_widgets.h"
#include "platform/ui/fltk/fltk_backend.h"
#include "platform/ui/fltk/icon_images.h"
#include "platform/ui/fltk/text_forms.h"
#include "platform/ui/fltk/window_manager.h"
#include "platform/ui/menu.h"

namespace posbench::ui::fltk {
namespace {

// Takes the place of FLTK's default callback, which would hide the window; here the dialog's
// message handling decides what closing does.
void CloseBox(Fl_Widget*, void* data) {
    SendWindowMessage(static_cast<HWND>(data), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The control that has the keyboard focus now, as the framework sees it.
void SyncFocus(HWND dialog) {
    // FLTK's focus is global, so the parent check keeps a control of another dialog from being
    // recorded here.
    if (HWND control = ControlOf(Fl::focus()))
        if (control->parent == dialog) dialog->focus = control;
}

}  // namespace

DialogWindow::DialogWindow(HWND dialog, int w, int h) : Fl_Double_Window(w, h), m_dialog(dialog) {
    user_data(dialog);
    callback(CloseBox, dialog);
}

void DialogWindow::draw() {
    BeforeFirstPaint();
    m_drawing = true;
    // Cleared for each paint, because only a DrawDefault call made while WM_PAINT is being handled
    // may set it.
    m_defaultDrawn = false;
    SendWindowMessage(m_dialog, WM_PAINT, 0, 0);
    if (!m_defaultDrawn) {
        // The paint handler drew the window itself (the minimized icon).
        fl_color(color());
        fl_rectf(0, 0, w(), h());
        // Only the icon entries of the paint log are replayed, over a background filled with the
        // window's colour.
        for (const PaintOp& op : m_dialog->paintLog)
            if (op.kind == PaintOp::Kind::DrawIcon) DrawIcon(op.icon, op.x, op.y);
    }
    m_drawing = false;
}

void DialogWindow::DrawDefault() {
    m_defaultDrawn = true;
    Fl_Double_Window::draw();
}

int DialogWindow::HandleDialogKey() {
    // The focused combo goes first, so a plain F4 drops its list; it ignores Alt+F4, which carries
    // on to the test below.
    if (HWND control = ControlOf(Fl::focus()))
        if (control->parent == m_dialog && HandleControlKey(control)) return 1;
    int key = Fl::event_key();
    bool alt = Fl::event_state(FL_ALT) != 0;
    if (key == FL_Escape) {
        SendCancelCommand(m_dialog);
        return 1;
    }
    if (alt && key == ' ') {
        OpenSystemMenu(0, 0);
        return 1;
    }
    if (alt && key == FL_F + 4) {
        SendWindowMessage(m_dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 1;
    }
    return 0;
}

int DialogWindow::handle(int event) {
    switch (event) {
        case FL_SHOW:
            m_dialog->iconic = false;
            break;
        case FL_HIDE:
            if (shown()) m_dialog->iconic = true;  // unmapped but not destroyed: minimized
            break;
        default:
            break;
    }
    // A nonzero result means a child or the base class used the event, so a right click taken by
    // an edit box never opens the system menu, and Enter kept by a multi-line box goes no further.
    int used = Fl_Double_Window::handle(event);
    if (used) return used;
    if (event == FL_PUSH && Fl::event_button() == FL_RIGHT_MOUSE) {
        OpenSystemMenu(Fl::event_x(), Fl::event_y());
        return 1;
    }
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
        int key = Fl::event_key();
        if ((key == FL_Enter || key == FL_KP_Enter) && !Fl::event_state(FL_ALT | FL_CTRL)) {
            // Single-line edit boxes do not record their focus themselves, so the dialog's focus
            // field is brought up to date before the command is sent.
            SyncFocus(m_dialog);
            SendEnterCommand(m_dialog);
            return 1;
        }
    }
    return 0;
}

void DialogWindow::OpenSystemMenu(int x, int y) {
    if (m_dialog->systemMenu == nullptr) return;
    const auto& items = m_dialog->systemMenu->items;
    std::vector<std::string> texts;
    texts.reserve(items.size());
    std::vector<Fl_Menu_Item> menu;
    // Moving and sizing are the window manager's: without one the entries would do nothing.
    const bool windowManager = WindowManagerRunning();
    for (const MenuItem& item : items) {
        if ((item.id == SC_MOVE || item.id == SC_SIZE) && !windowManager) continue;
        // FLTK has no separator entry, only a divider flag on the item above. A separator before
        // the first shown item therefore vanishes, and two in a row give one line.
        if (item.flags & MF_SEPARATOR) {
            if (!menu.empty()) menu.back().flags |= FL_MENU_DIVIDER;
            continue;
        }
        texts.push_back(LiteralLabel(MenuEntryText(item.text)));
        Fl_Menu_Item entry{};
        entry.text = texts.back().c_str();
        // The command id travels in the pointer field and is cast back to an integer once an entry
        // is chosen.
        entry.user_data_ = reinterpret_cast<void*>(item.id);
        if (item.flags & (MF_GRAYED | MF_DISABLED)) entry.flags |= FL_MENU_INACTIVE;
        if (item.id == SC_CLOSE) entry.shortcut_ = FL_ALT + FL_F + 4;
        entry.labelsize_ = labelsize();
        menu.push_back(entry);
    }
    // An item with null text ends an FLTK menu array; it also keeps front() valid when no entry
    // was added.
    menu.push_back(Fl_Menu_Item{});
    // Texts were copied into `texts` before any pointer was taken: no reallocation
    // happens after reserve.
    const Fl_Menu_Item* chosen = menu.front().popup(x, y);
    // The popup returns null when it is dismissed without a choice, and then no message is sent.
    if (chosen != nullptr && chosen->text != nullptr)
        SendWindowMessage(m_dialog, WM_SYSCOMMAND, reinterpret_cast<UINT_PTR>(chosen->user_data_),
                          0);
}

}  // namespace posbench::ui::fltk
