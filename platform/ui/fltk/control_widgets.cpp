#include "platform/ui/fltk/control_widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/control_colors.h"
#include "platform/ui/fltk/combo_keys.h"
#include "platform/ui/fltk/drop_list.h"
#include "platform/ui/fltk/icon_images.h"
#include "platform/ui/fltk/text_forms.h"
#include "platform/ui/icon.h"

namespace posbench::ui::fltk {
namespace {

Fl_Color ToFl(COLORREF c) {
    return fl_rgb_color(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The colours the dialog gives the control now: background brush and text.
struct Paint {
    Fl_Color background;
    Fl_Color text;
};
Paint AskColours(HWND control, Fl_Color fallbackBackground) {
    ControlColours c = QueryControlColours(control);
    return {c.brushValid ? ToFl(c.brushColour) : fallbackBackground, ToFl(c.text)};
}

// The control whose focus FLTK moved away when it was disabled, and where to.
struct FocusTaken {
    HWND from = nullptr;
    Fl_Widget* to = nullptr;  // compared, never used
};
FocusTaken g_focusTaken;

void SetFocusOf(HWND control) {
    if (control->parent != nullptr) control->parent->focus = control;
}

class PushButtonWidget : public Fl_Button {
  public:
    PushButtonWidget(HWND control, int x, int y, int w, int h)
        : Fl_Button(x, y, w, h), m_control(control) {}
    void draw() override {
        Fl_Button::draw();
        if (m_control->styles & style::DefaultButton) {
            fl_color(FL_BLACK);
            fl_rect(x(), y(), w(), h());
        }
    }

  private:
    HWND m_control;
};

class GroupBoxWidget : public Fl_Widget {
  public:
    GroupBoxWidget(HWND control, int x, int y, int w, int h)
        : Fl_Widget(x, y, w, h), m_control(control) {}
    void draw() override {
        Paint paint = AskColours(m_control, FL_BACKGROUND_COLOR);
        // A dialog-frame edge: a raised double edge and a face line around the whole box,
        // with the group's own frame and caption inside it.
        int left = x(), top = y(), width = w(), height = h();
        if (m_control->styles & style::DialogFrame) {
            fl_draw_box(FL_UP_FRAME, left, top, width, height, FL_BACKGROUND_COLOR);
            const int edge = Fl::box_dx(FL_UP_FRAME) + 1;
            left += edge;
            top += edge;
            width -= 2 * edge;
            height -= 2 * edge;
        }
        fl_font(labelfont(), labelsize());
        const std::string caption = MenuEntryText(m_control->text);
        int textWidth = caption.empty() ? 0 : static_cast<int>(fl_width(caption.c_str())) + 4;
        int lineY = top + fl_height() / 2;
        fl_draw_box(FL_ENGRAVED_FRAME, left, lineY, width, height - (lineY - top), FL_BLACK);
        if (textWidth == 0) return;
        int textX =
            (m_control->styles & style::Centered) ? left + (width - textWidth) / 2 : left + 6;
        fl_color(parent() ? parent()->color() : FL_BACKGROUND_COLOR);
        fl_rectf(textX, top, textWidth, fl_height());
        fl_color(active_r() ? paint.text : fl_inactive(paint.text));
        fl_draw(caption.c_str(), textX + 2, top, textWidth, fl_height(),
                FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
    }

  private:
    HWND m_control;
};

class StaticTextWidget : public Fl_Widget {
  public:
    StaticTextWidget(HWND control, int x, int y, int w, int h)
        : Fl_Widget(x, y, w, h), m_control(control) {}
    void draw() override {
        Paint paint = AskColours(m_control, FL_BACKGROUND_COLOR);
        fl_color(paint.background);
        fl_rectf(x(), y(), w(), h());
        fl_font(labelfont(), labelsize());
        fl_color(active_r() ? paint.text : fl_inactive(paint.text));
        // A label one line high shows its text on one line, even where our font is a
        // little wider than the box: wrapping would cut the words off.
        bool oneLine = h() < 2 * fl_height();
        if (!oneLine) fl_push_clip(x(), y(), w(), h());
        Fl_Align align = FL_ALIGN_TOP | FL_ALIGN_INSIDE | (oneLine ? 0 : FL_ALIGN_WRAP) |
                         ((m_control->styles & style::Centered) ? 0 : FL_ALIGN_LEFT);
        int lineY = y();
        for (const std::string& line : LabelLines(m_control->text)) {
            int lineW = oneLine ? 0 : w(), lineH = 0;
            fl_measure(line.empty() ? " " : line.c_str(), lineW, lineH, 0);
            fl_draw(line.c_str(), x(), lineY, w(), lineH, align, nullptr, 0);
            lineY += lineH;
        }
        if (!oneLine) fl_pop_clip();
    }

  private:
    HWND m_control;
};

class IconWidget : public Fl_Widget {
  public:
    IconWidget(HWND control, int x, int y, int w, int h)
        : Fl_Widget(x, y, w, h), m_control(control) {}
    void draw() override {
        // An icon shows at its own size from the control's top-left corner.
        DrawIcon(LoadIconA(nullptr, m_control->iconId), x(), y(), 32);
    }

  private:
    HWND m_control;
};

class EditWidget : public Fl_Input {
  public:
    EditWidget(HWND control, int x, int y, int w, int h)
        : Fl_Input(x, y, w, h), m_control(control) {}
    void draw() override {
        Paint paint = AskColours(m_control, FL_BACKGROUND2_COLOR);
        color(paint.background);
        textcolor(paint.text);
        if (!(m_control->styles & style::Centered)) {
            Fl_Input::draw();
            return;
        }
        // Centred text, also while the box is being edited: the text starts at the offset
        // that centres it, and the whole box is drawn each time the offset may move.
        draw_box(box(), paint.background);
        clear_damage(FL_DAMAGE_ALL);
        const int offset = CentreOffset();
        drawtext(x() + Fl::box_dx(box()) + offset, y() + Fl::box_dy(box()),
                 w() - Fl::box_dw(box()) - offset, h() - Fl::box_dh(box()));
    }
    int handle(int event) override {
        if (!(m_control->styles & style::Centered) ||
            (event != FL_PUSH && event != FL_DRAG && event != FL_RELEASE))
            return Fl_Input::handle(event);
        // The mouse works on the text where it is drawn.
        const int offset = CentreOffset();
        Fl::e_x -= offset;
        const int used = Fl_Input::handle(event);
        Fl::e_x += offset;
        return used;
    }

  private:
    int CentreOffset() {
        fl_font(textfont(), textsize());
        const int inner = w() - Fl::box_dw(box());
        const int text = static_cast<int>(std::ceil(fl_width(value()))) + 6;  // margins, caret
        return std::max(0, (inner - text) / 2);
    }
    HWND m_control;
};

class MultiEditWidget : public Fl_Text_Editor {
  public:
    MultiEditWidget(HWND control, int x, int y, int w, int h)
        : Fl_Text_Editor(x, y, w, h), m_control(control), m_buffer(new Fl_Text_Buffer) {
        if (!(control->styles & style::AutoHScroll)) wrap_mode(WRAP_AT_BOUNDS, 0);
        scrollbar_width(Fl::scrollbar_size());
        // Only the scroll bars the template asks for: a vertical one with the VScroll
        // style, never a horizontal one (AutoHScroll scrolls without a bar).
        scrollbar_align((control->styles & style::VScroll) ? FL_ALIGN_RIGHT : FL_ALIGN_CENTER);
        m_buffer->add_modify_callback(Modified, this);
    }
    ~MultiEditWidget() override {
        m_buffer->remove_modify_callback(Modified, this);
        buffer(nullptr);
    }
    void SetText(const std::string& text) {
        m_setting = true;
        m_buffer->text(ToWidgetLines(text).c_str());
        m_setting = false;
        insert_position(0);  // the caret at the start, and the start in view
        show_insert_position();
    }
    void resize(int x, int y, int w, int h) override {
        Fl_Text_Editor::resize(x, y, w, h);
        if (!(m_control->styles & style::VScroll)) return;
        // The vertical scroll bar of the style is always there, disabled while the text
        // fits; the text keeps clear of it.
        if (mVScrollBar->visible()) {
            mVScrollBar->activate();
            return;
        }
        const int width = scrollbar_width();
        mVScrollBar->resize(x + w - Fl::box_dx(box()) - width, y + Fl::box_dy(box()), width,
                            h - Fl::box_dh(box()));
        mVScrollBar->set_visible();
        mVScrollBar->deactivate();
        text_area.w = std::max(0, text_area.w - width);
    }
    int handle(int event) override {
        if (event == FL_KEYBOARD) {
            int key = Fl::event_key();
            // Enter is the dialog's unless the box wants it; Tab always moves on.
            if ((key == FL_Enter || key == FL_KP_Enter) && !WantsReturn(m_control)) return 0;
            if (key == FL_Tab && !Fl::event_state(FL_CTRL)) return 0;
        }
        if (event == FL_FOCUS) SetFocusOf(m_control);
        if (event != FL_SHOW && event != FL_HIDE) AttachBuffer();
        return Fl_Text_Editor::handle(event);
    }
    void draw() override {
        AttachBuffer();
        Paint paint = AskColours(m_control, FL_BACKGROUND2_COLOR);
        color(paint.background);
        textcolor(paint.text);
        Fl_Text_Editor::draw();
    }

  private:
    // Attaching the buffer measures the font, and loading the fonts before the window
    // is on the screen would hold back its first paint: it waits for the first use.
    // The box's own font is made current first: FLTK measures it and then puts back the
    // font that was current, which before any drawing is FLTK's default, a second font
    // (about 110 KB) opened for nothing.
    void AttachBuffer() {
        if (buffer() != nullptr) return;
        fl_font(textfont(), textsize());
        buffer(m_buffer.get());
    }
    static void Modified(int, int, int, int, const char*, void* data) {
        auto* self = static_cast<MultiEditWidget*>(data);
        if (self->m_setting) return;
        char* text = self->m_buffer->text();
        self->m_control->text = FromWidgetLines(text);
        free(text);
        NotifyParent(self->m_control, EN_CHANGE);
    }
    HWND m_control;
    std::unique_ptr<Fl_Text_Buffer> m_buffer;
    bool m_setting = false;
};

class ComboWidget : public Fl_Input_Choice {
  public:
    ComboWidget(HWND control, int x, int y, int w, int h, int listHeight)
        : Fl_Input_Choice(x, y, w, h), m_control(control), m_listHeight(listHeight) {
        menubutton()->clear_visible_focus();  // one Tab stop: the edit field
        when(FL_WHEN_CHANGED);
        callback(Changed, control);
    }
    void SetSelection() { SetText(); }
    void SetText() { input()->value(m_control->text.c_str()); }
    void draw() override {
        Paint paint = AskColours(m_control, FL_BACKGROUND2_COLOR);
        input()->color(paint.background);
        input()->textcolor(paint.text);
        Fl_Input_Choice::draw();
    }
    int handle(int event) override {
        if (event == FL_FOCUS || (event == FL_PUSH && Fl::event_inside(input())))
            SetFocusOf(m_control);
        if (event == FL_PUSH && Fl::event_inside(menubutton())) {
            SetFocusOf(m_control);
            input()->take_focus();
            DropDown();
            return 1;
        }
        return Fl_Input_Choice::handle(event);
    }
    // A key pressed while the edit field has the focus; true when the combo used it.
    bool HandleKey() {
        const ComboKeyResult r =
            ComboKeyStep(ComboKeyOfEvent(), false, m_control->items, m_control->curSel, 0);
        if (r.action == ComboKeyResult::Action::Open) {
            DropDown();
            return true;
        }
        if (r.action == ComboKeyResult::Action::Select) {
            if (r.index != m_control->curSel) Choose(r.index);
            return true;
        }
        return false;
    }

  private:
    void DropDown() {
        if (m_control->items.empty()) return;
        const DropListChoice choice = RunDropList(this, m_control->items, m_control->curSel,
                                                  m_listHeight, input()->textsize());
        if (choice.taken && choice.index >= 0) Choose(choice.index);
    }
    // A list selection: the edit field shows the item, and the dialog hears of it.
    void Choose(int index) {
        if (index < 0 || index >= static_cast<int>(m_control->items.size())) return;
        m_control->curSel = index;
        m_control->text = m_control->items[static_cast<size_t>(index)];
        SetText();
        NotifyParent(m_control, CBN_SELCHANGE);
    }
    static void Changed(Fl_Widget* widget, void* data) {
        auto* self = static_cast<ComboWidget*>(widget);
        HWND control = static_cast<HWND>(data);
        control->text = self->input()->value();
        NotifyParent(control, CBN_EDITCHANGE);
    }
    HWND m_control;
    int m_listHeight;
};

void ButtonClicked(Fl_Widget*, void* data) {
    HWND control = static_cast<HWND>(data);
    SetFocusOf(control);
    NotifyParent(control, BN_CLICKED);
}

void EditChanged(Fl_Widget* widget, void* data) {
    HWND control = static_cast<HWND>(data);
    control->text = static_cast<Fl_Input*>(widget)->value();
    NotifyParent(control, EN_CHANGE);
}

void ApplyText(HWND control, Fl_Widget* widget) {
    switch (control->kind) {
        case ControlKind::PushButton:
            widget->copy_label(LiteralLabel(control->text).c_str());
            break;
        case ControlKind::Edit:
            if (control->styles & style::MultiLine) {
                static_cast<MultiEditWidget*>(widget)->SetText(control->text);
            } else {
                auto* edit = static_cast<Fl_Input*>(widget);
                edit->value(control->text.c_str());
                edit->position(0);  // the caret at the start, and the start in view
            }
            break;
        case ControlKind::ComboBox:
            static_cast<ComboWidget*>(widget)->SetText();
            break;
        default:
            break;
    }
    widget->redraw();
}

}  // namespace

bool WantsReturn(HWND control) {
    return control != nullptr && control->kind == ControlKind::Edit &&
           (control->styles & style::MultiLine) && (control->styles & style::WantReturn);
}

Fl_Widget* CreateControlWidget(HWND control, int x, int y, int w, int h, int fontSize,
                               int listHeight) {
    Fl_Widget* widget = nullptr;
    switch (control->kind) {
        case ControlKind::PushButton:
            widget = new PushButtonWidget(control, x, y, w, h);
            widget->callback(ButtonClicked, control);
            break;
        case ControlKind::GroupBox:
            widget = new GroupBoxWidget(control, x, y, w, h);
            break;
        case ControlKind::Static:
            widget = new StaticTextWidget(control, x, y, w, h);
            break;
        case ControlKind::Icon:
            widget = new IconWidget(control, x, y, w, h);
            break;
        case ControlKind::Edit:
            if (control->styles & style::MultiLine) {
                auto* edit = new MultiEditWidget(control, x, y, w, h);
                edit->textsize(fontSize);
                edit->textfont(FL_HELVETICA);
                widget = edit;
            } else {
                auto* edit = new EditWidget(control, x, y, w, h);
                edit->textsize(fontSize);
                edit->when(FL_WHEN_CHANGED);
                edit->callback(EditChanged, control);
                widget = edit;
            }
            widget->box((control->styles & style::Border) ? FL_DOWN_BOX : FL_FLAT_BOX);
            break;
        case ControlKind::ComboBox: {
            auto* combo = new ComboWidget(control, x, y, w, h, listHeight);
            combo->textsize(fontSize);
            widget = combo;
            break;
        }
    }
    widget->labelsize(fontSize);
    widget->labelfont(FL_HELVETICA);
    if (!(control->styles & style::TabStop)) widget->clear_visible_focus();
    widget->user_data(control);  // also what the callbacks get
    control->view = widget;
    ApplyText(control, widget);
    if (!control->enabled) widget->deactivate();
    if (!control->visible) widget->hide();
    return widget;
}

void UpdateControlWidget(HWND control, Change what) {
    auto* widget = static_cast<Fl_Widget*>(control->view);
    if (widget == nullptr) return;
    switch (what) {
        case Change::Text:
            ApplyText(control, widget);
            break;
        case Change::Enabled:
            if (control->enabled) {
                widget->activate();
                // A control disabled while it had the focus (GET WEIGHT during its request)
                // has it back when enabled again, if the focus stayed where FLTK moved it: on
                // Windows disabling a control does not move the focus.
                if (g_focusTaken.from == control && Fl::focus() == g_focusTaken.to)
                    widget->take_focus();
                g_focusTaken = {};
            } else {
                const bool hadFocus = widget->contains(Fl::focus()) != 0;
                widget->deactivate();
                if (hadFocus) g_focusTaken = {control, Fl::focus()};
            }
            break;
        case Change::Visible:
            if (control->visible)
                widget->show();
            else
                widget->hide();
            break;
        case Change::Selection:
            if (control->kind == ControlKind::ComboBox)
                static_cast<ComboWidget*>(widget)->SetSelection();
            break;
        default:
            break;
    }
    widget->redraw();
}

bool HandleControlKey(HWND control) {
    if (control == nullptr || control->kind != ControlKind::ComboBox || control->view == nullptr)
        return false;
    auto* combo = static_cast<ComboWidget*>(static_cast<Fl_Widget*>(control->view));
    return combo->active_r() && combo->HandleKey();
}

HWND ControlOf(Fl_Widget* widget) {
    for (Fl_Widget* w = widget; w != nullptr && w->parent() != nullptr; w = w->parent())
        if (w->parent()->as_window() != nullptr) return static_cast<HWND>(w->user_data());
    return nullptr;
}

}  // namespace posbench::ui::fltk
