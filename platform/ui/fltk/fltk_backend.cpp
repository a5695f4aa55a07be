#include "platform/ui/fltk/fltk_backend.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/startup_gate.h"
#include "platform/ui/brush.h"
#include "platform/ui/dialog.h"
#include "platform/ui/fltk/centre_point.h"
#include "platform/ui/fltk/control_widgets.h"
#include "platform/ui/fltk/dialog_window.h"
#include "platform/ui/fltk/display_probe.h"
#include "platform/ui/fltk/end_signals.h"
#include "platform/ui/fltk/icon_images.h"
#include "platform/ui/fltk/message_box_window.h"
#include "platform/ui/fltk/text_forms.h"
#include "platform/ui/fltk/window_manager.h"
#include "platform/ui/icon.h"

namespace posbench::ui::fltk {
namespace {

double g_scale = 1.0;
// Set while a new backend has painted no window yet.
bool g_firstPaintPending = false;

// A combo box's closed height: its edit field. The template's height includes the list.
constexpr int kComboFieldUnits = 12;

DialogWindow* WindowOf(HWND dialog) {
    return dialog != nullptr && dialog->view != nullptr
               ? static_cast<DialogWindow*>(static_cast<Fl_Window*>(dialog->view))
               : nullptr;
}

int FontSize() {
    return static_cast<int>(std::lround(11 * g_scale));
}

// The keys of a dialog come before its controls see them (Esc would otherwise reach
// only the focused control, Alt+Space an edit field).
int Dispatch(int event, Fl_Window* window) {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::grab() == nullptr && window) {
        if (auto* dialog = dynamic_cast<DialogWindow*>(window))
            if (dialog->HandleDialogKey()) return 1;
    }
    return Fl::handle_(event, window);
}

void SetWindowIcons(DialogWindow* window, HWND dialog) {
    const Fl_RGB_Image* icons[2];
    int count = 0;
    if (dialog->bigIcon != nullptr)
        if (Fl_RGB_Image* big = IconImage(dialog->bigIcon, 32)) icons[count++] = big;
    if (dialog->smallIcon != nullptr)
        if (Fl_RGB_Image* small = IconImage(dialog->smallIcon, 16)) icons[count++] = small;
    if (count > 0) window->icons(icons, count);
}

class FltkBackend : public Backend {
  public:
    FltkBackend() : m_presenter(FontSize(), g_scale) {
        m_previousPresenter = SetMessageBoxPresenter(&m_presenter);
    }
    ~FltkBackend() override {
        SetMessageBoxPresenter(m_previousPresenter);
        OpenStartupGate();
    }

    void CreateView(HWND dialog) override {
        int w = UnitsToPixelsX(dialog->cx), h = UnitsToPixelsY(dialog->cy);
        auto* window = new DialogWindow(dialog, w, h);
        window->copy_label(dialog->text.c_str());
        window->labelsize(FontSize());
        dialog->view = static_cast<Fl_Window*>(window);
        dialog->clientWidth = w;
        dialog->clientHeight = h;
        window->begin();
        for (auto& child : dialog->children) {
            int x = UnitsToPixelsX(child->x), y = UnitsToPixelsY(child->y);
            int cw = UnitsToPixelsX(child->x + child->cx) - x;
            int ch = UnitsToPixelsY(child->y + child->cy) - y;
            int listHeight = 0;
            if (child->kind == ControlKind::ComboBox) {
                const int full = ch;
                ch = std::min(ch, UnitsToPixelsY(child->y + kComboFieldUnits) - y);
                listHeight = std::max(full - ch, UnitsToPixelsY(kComboFieldUnits));
            }
            child->clientWidth = cw;
            child->clientHeight = ch;
            CreateControlWidget(child.get(), x, y, cw, ch, FontSize(), listHeight);
        }
        window->end();
    }

    void ShowView(HWND dialog) override {
        DialogWindow* window = WindowOf(dialog);
        if (window == nullptr) return;
        const Point origin = WindowOrigin(WindowOf(dialog->owner), window->w(), window->h());
        window->position(origin.x, origin.y);
        if (dialog->owner != nullptr) window->set_modal();
        SetWindowIcons(window, dialog);
        window->show();
        // The map request goes to the server now rather than with the next flush: giving
        // the focus (FLTK reads its preference files then) need not hold the window back.
        XFlush(fl_display);
        if (dialog->focus != nullptr && dialog->focus->view != nullptr)
            static_cast<Fl_Widget*>(dialog->focus->view)->take_focus();
    }

    void RunModalLoop(HWND dialog) override {
        bool cancelled = false;
        while (!dialog->ended && WindowOf(dialog) != nullptr) {
            Fl::wait();
            // Asked to end: this dialog runs the innermost loop, so it goes first.
            if (EndRequested() && !cancelled && !dialog->ended) {
                cancelled = true;
                SendCancelCommand(dialog);
            }
        }
    }

    void DestroyView(HWND dialog) override {
        DialogWindow* window = WindowOf(dialog);
        if (window == nullptr) return;
        window->hide();
        for (auto& child : dialog->children) child->view = nullptr;
        dialog->view = nullptr;
        delete window;
        Fl::flush();
    }

    void Changed(HWND window, Change what) override {
        if (window->isDialog) {
            DialogWindow* w = WindowOf(window);
            if (w == nullptr) return;
            if (what == Change::Text) w->copy_label(window->text.c_str());
            if (what == Change::Icon) SetWindowIcons(w, window);
            if (what == Change::Focus && window->focus != nullptr && window->focus->view != nullptr)
                static_cast<Fl_Widget*>(window->focus->view)->take_focus();
            return;
        }
        UpdateControlWidget(window, what);
    }

    void UpdateNow(HWND window) override {
        if (window->isDialog) {
            if (DialogWindow* w = WindowOf(window)) w->redraw();
        } else if (window->view != nullptr) {
            static_cast<Fl_Widget*>(window->view)->redraw();
        }
        Fl::flush();
    }

    void DefaultPaint(HWND dialog) override {
        DialogWindow* window = WindowOf(dialog);
        if (window == nullptr) return;
        if (window->Drawing())
            window->DrawDefault();
        else
            window->redraw();
    }

    void SystemCommand(HWND dialog, UINT command) override {
        DialogWindow* window = WindowOf(dialog);
        if (window == nullptr) return;
        switch (command) {
            case SC_MINIMIZE:
                dialog->iconic = true;
                window->iconize();
                break;
            case SC_RESTORE:
                dialog->iconic = false;
                window->show();
                break;
            case SC_KEYMENU:
                window->OpenSystemMenu(0, 0);
                break;
            case SC_MOVE:
            case SC_SIZE:
                // The window manager owns the frame: it moves or sizes with the keys.
                if (WindowManagerRunning()) StartKeyboardMoveResize(window, command == SC_SIZE);
                break;
            default:
                break;
        }
    }

    int SystemMetric(int index) override { return StandardSystemMetric(index); }

    void WaitCursor(int depth) override {
        for (HWND dialog : OpenDialogs())
            if (DialogWindow* w = WindowOf(dialog))
                if (w->shown()) w->cursor(depth > 0 ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
        Fl::flush();
    }

    void Fault(const std::string& what) override {
        std::fprintf(stderr, "dialog framework: %s\n", what.c_str());
    }

  private:
    MessageBoxWindowPresenter m_presenter;
    MessageBoxPresenter* m_previousPresenter = nullptr;
};

}  // namespace

void BeforeFirstPaint() {
    if (!g_firstPaintPending) return;
    g_firstPaintPending = false;
    // Setting an option reads FLTK's preference files: done here, not before the window
    // is shown, so that it does not hold the window back.
    Fl::visible_focus(1);
    OpenStartupGate();
}

double DisplayScale() {
    return g_scale;
}
int UnitsToPixelsX(int units) {
    return static_cast<int>(std::lround(units * 1.5 * g_scale));
}
int UnitsToPixelsY(int units) {
    return static_cast<int>(std::lround(units * 1.625 * g_scale));
}

std::unique_ptr<Backend> CreateFltkBackend() {
    if (!OpenDisplay()) return nullptr;
    float h = 96, v = 96;
    Fl::screen_dpi(h, v);
    // Quarter steps, never below the 96 DPI size.
    double scale = std::round(std::max(1.0, static_cast<double>(v) / 96.0) * 4) / 4;
    g_scale = std::min(scale, 4.0);
    // The dialog font: a condensed sans, near the width of the templates' 8-point font,
    // so that captions fit the sizes the templates give. Without it fontconfig picks
    // the nearest sans.
    Fl::set_font(FL_HELVETICA, " DejaVu Sans Condensed");
    Fl::set_font(FL_HELVETICA_BOLD, "BDejaVu Sans Condensed");
    Fl::background(GetRValue(kFaceColour), GetGValue(kFaceColour), GetBValue(kFaceColour));
    Fl::event_dispatch(Dispatch);
    g_firstPaintPending = true;
    HoldStartupGate();
    return std::make_unique<FltkBackend>();
}

}  // namespace posbench::ui::fltk
