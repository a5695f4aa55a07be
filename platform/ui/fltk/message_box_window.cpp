/*
 * Shows a message box and waits until it is dismissed. Present measures the text, derives the
 * window's size from it, builds the icon, text and button as children of a BoxWindow on the stack,
 * and then runs its own event loop until the box hides or the program is asked to end. BoxWindow
 * handles the keys before its children see them, and the button hides the box through Close. The
 * font set for measuring has to match the one the widgets draw with, or the text may not fit.
 */
#include "platform/ui/fltk/message_box_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/fltk/centre_point.h"
#include "platform/ui/fltk/end_signals.h"
#include "platform/ui/fltk/text_forms.h"
#include "platform/ui/fltk/window_manager.h"
#include "platform/ui/window_node.h"

namespace posbench::ui::fltk {
namespace {

enum class BoxIcon { NoIcon, Error, Question, Warning, Information };

BoxIcon IconFor(UINT type) {
    // Only the icon bits of the style count; a value not listed here gives a box without an icon,
    // and Present then reserves no room for one.
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return BoxIcon::Error;
        case MB_ICONQUESTION:
            return BoxIcon::Question;
        case MB_ICONWARNING:
            return BoxIcon::Warning;
        case MB_ICONINFORMATION:
            return BoxIcon::Information;
        default:
            return BoxIcon::NoIcon;
    }
}

// Draws the icon from shapes and one character, scaled to the widget's width. The warning triangle
// is finished inside its case; the other icons only choose a colour and a mark there and share the
// disc drawn after the switch.
class BoxIconWidget : public Fl_Widget {
  public:
    BoxIconWidget(BoxIcon icon, int x, int y, int size)
        : Fl_Widget(x, y, size, size), m_icon(icon) {}
    void draw() override {
        int s = w();
        const char* mark = "";
        Fl_Color fill = FL_BLUE;
        switch (m_icon) {
            case BoxIcon::NoIcon:
                return;
            case BoxIcon::Error:
                fill = fl_rgb_color(220, 0, 0);
                mark = "X";
                break;
            case BoxIcon::Question:
                fill = fl_rgb_color(0, 0, 200);
                mark = "?";
                break;
            case BoxIcon::Information:
                fill = fl_rgb_color(0, 0, 200);
                mark = "i";
                break;
            case BoxIcon::Warning: {
                fl_color(fl_rgb_color(255, 220, 0));
                fl_polygon(x() + s / 2, y(), x() + s - 1, y() + s - 1, x(), y() + s - 1);
                fl_color(FL_BLACK);
                fl_loop(x() + s / 2, y(), x() + s - 1, y() + s - 1, x(), y() + s - 1);
                fl_font(FL_HELVETICA_BOLD, s * 2 / 3);
                // The mark is centred in the part below the top sixth, where the triangle is
                // wider: at size 32 it starts 5 pixels down.
                fl_draw("!", x(), y() + s / 6, s, s - s / 6, FL_ALIGN_CENTER, nullptr, 0);
                return;
            }
        }
        fl_color(fill);
        fl_pie(x(), y(), s, s, 0, 360);
        fl_color(FL_BLACK);
        fl_arc(x(), y(), s, s, 0, 360);
        fl_color(FL_WHITE);
        fl_font(m_icon == BoxIcon::Information ? FL_TIMES_BOLD : FL_HELVETICA_BOLD, s * 2 / 3);
        fl_draw(mark, x(), y(), s, s, FL_ALIGN_CENTER, nullptr, 0);
    }

  private:
    BoxIcon m_icon;
};

class TextLinesWidget : public Fl_Widget {
  public:
    TextLinesWidget(std::vector<std::string> lines, int x, int y, int w, int h, int lineHeight)
        : Fl_Widget(x, y, w, h), m_lines(std::move(lines)), m_lineHeight(lineHeight) {}
    void draw() override {
        fl_font(labelfont(), labelsize());
        fl_color(FL_BLACK);
        int lineY = y();
        for (const std::string& line : m_lines) {
            // The last argument turns off FLTK's '@' symbols, so the text needs no escaping here.
            fl_draw(line.c_str(), x(), lineY, w(), m_lineHeight, FL_ALIGN_LEFT | FL_ALIGN_INSIDE,
                    nullptr, 0);
            lineY += m_lineHeight;
        }
    }

  private:
    std::vector<std::string> m_lines;
    int m_lineHeight;
};

class BoxWindow : public Fl_Double_Window {
  public:
    BoxWindow(int w, int h, const char* caption, std::string copyText, Fl_Window* owner)
        : Fl_Double_Window(w, h, caption), m_copyText(std::move(copyText)), m_owner(owner) {}
    int handle(int event) override {
        // The X window exists now, before the window manager sees it mapped.
        if (event == FL_SHOW) MarkAsDialogOf(this, m_owner);
        if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
            int key = Fl::event_key();
            // Tested before the closing keys, and the box stays open after copying.
            if ((key == 'c' || key == FL_Insert) && Fl::event_state(FL_CTRL)) {
                // The whole box to the clipboard, for pasting into a report.
                Fl::copy(m_copyText.c_str(), static_cast<int>(m_copyText.size()), 1);
                return 1;
            }
            // Taken here whatever has the focus, so these keys close the box without the button's
            // help.
            if (key == FL_Enter || key == FL_KP_Enter || key == FL_Escape || key == ' ') {
                hide();
                return 1;
            }
        }
        return Fl_Double_Window::handle(event);
    }

  private:
    std::string m_copyText;
    Fl_Window* m_owner;
};

// The window a box is shown for: its owner's dialog, or for a box without an owner the
// program's main dialog, the first one opened.
Fl_Window* OwnerWindowOf(const MessageBoxRequest& request) {
    HWND owner = request.owner != nullptr ? request.owner->TopLevel() : nullptr;
    if (owner == nullptr && !OpenDialogs().empty()) owner = OpenDialogs().front();
    // The view is read back as the Fl_Window pointer that CreateView stored. The result is null
    // when no dialog is open or the chosen one has no window.
    return owner != nullptr ? static_cast<Fl_Window*>(owner->view) : nullptr;
}

void Close(Fl_Widget* widget, void*) {
    widget->window()->hide();
}

}  // namespace

int MessageBoxWindowPresenter::Present(const MessageBoxRequest& request) {
    auto px = [this](int v) { return static_cast<int>(std::lround(v * m_scale)); };
    std::vector<std::string> lines = LabelLines(request.text);
    // fl_height and fl_width measure with the current font, so it must be set first.
    fl_font(FL_HELVETICA, m_fontSize);
    int lineHeight = fl_height();
    int textWidth = 0;
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, static_cast<int>(std::ceil(fl_width(line.c_str()))));
    BoxIcon icon = IconFor(request.type);
    const int margin = px(12), iconSize = px(32), buttonW = px(75), buttonH = px(23);
    // At scale 1 the text starts at 12 without an icon and at 12 + 32 + 12 = 56 with one.
    int textX = margin + (icon != BoxIcon::NoIcon ? iconSize + margin : 0);
    int textHeight = static_cast<int>(lines.size()) * lineHeight;
    int bodyHeight = std::max(textHeight, icon != BoxIcon::NoIcon ? iconSize : 0);
    // The text and the button each set a least width, and 120 is the floor: at scale 1, text 40
    // wide without an icon needs 64, the button 99, so the width is 120 before the caption is
    // considered.
    int width = std::max(textX + textWidth + margin, buttonW + 2 * margin);
    width = std::max(width, px(120));
    // Wide enough for a window manager's title bar to show the whole caption: its font
    // may be wider than our condensed one, and the bar also holds an icon and buttons.
    fl_font(FL_HELVETICA_BOLD, m_fontSize);
    width = std::max(
        width, static_cast<int>(std::ceil(fl_width(request.caption.c_str()) * 1.3)) + px(100));
    // At scale 1, one 14-pixel line beside an icon gives a body of 32 and a height of 12 + 32 + 12
    // + 23 + 12 = 91.
    int height = margin + bodyHeight + margin + buttonH + margin;

    const std::vector<std::string> buttons = {"OK"};
    Fl_Window* ownerWindow = OwnerWindowOf(request);
    BoxWindow box(width, height, request.caption.c_str(),
                  MessageBoxCopyText(request.caption, request.text, buttons), ownerWindow);
    box.copy_label(request.caption.c_str());
    box.callback(Close);
    // A raised edge, so the box stands out from its owner even with no window frame.
    box.box(FL_UP_BOX);
    // Widgets made between the box's constructor and end() become its children, and the box
    // deletes them when it goes out of scope.
    if (icon != BoxIcon::NoIcon) new BoxIconWidget(icon, margin, margin, iconSize);
    // Centres the text in the body: a 14-pixel line beside a 32-pixel icon starts 9 pixels below
    // the margin.
    auto* text = new TextLinesWidget(lines, textX, margin + (bodyHeight - textHeight) / 2,
                                     textWidth + 1, textHeight, lineHeight);
    text->labelsize(m_fontSize);
    auto* ok = new Fl_Button((width - buttonW) / 2, height - margin - buttonH, buttonW, buttonH,
                             buttons.front().c_str());
    ok->labelsize(m_fontSize);
    ok->callback(Close);
    box.end();
    // Has to come before show(), which is when FLTK acts on it.
    box.set_modal();

    const Point centre = CentrePoint(ownerWindow);
    box.position(centre.x - width / 2, centre.y - height / 2);
    // The control that has the focus gets it back when the box closes, as on Windows.
    Fl_Widget_Tracker focused(Fl::focus());
    box.show();
    ok->take_focus();
    // Asked to end, the box goes as its one button would take it away.
    while (box.shown() && !EndRequested()) Fl::wait();
    // The tracker notices if the widget was deleted while the loop ran; the null test covers a box
    // opened when nothing had the focus.
    if (focused.exists() && focused.widget() != nullptr) focused.widget()->take_focus();
    // Every way out of the loop gives IDOK, an end request included. The dialog loops underneath
    // then see that request themselves.
    return IDOK;
}

}  // namespace posbench::ui::fltk
