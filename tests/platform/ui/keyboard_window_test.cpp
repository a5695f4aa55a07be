// Real windows driven from the keyboard alone, as an operator without a mouse would:
// a combo box steps its selection with the arrows, drops its list with F4 or Alt+Down
// (below the field, or above it at the bottom of the screen; the template's height,
// with a scroll bar), takes an item with Enter or Alt+Up and keeps the selection on Esc
// without closing the dialog. Without a window manager the system menu offers no Move.
// Also how edit and group boxes look: the scroll bar their style asks for, centred text
// while editing, the start of a new text in view, and the dialog-frame edge.
#include <FL/Fl.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/fltk/fltk_backend.h"
#include "platform/ui/framework.h"
#include "tests/platform/ui/operator_run.h"
#include "tests/support/screenshot_pixels.h"
#include "tests/support/x_session.h"

namespace {

using namespace posbench::ui;
using namespace posbench::xsession;
using posbench::ui::testing::RealBackend;
using posbench::ui::testing::RunWithOperator;

// A rectangle on the screen, in pixels.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// What the main thread saw of a dropped list each time one opened.
struct DroppedList {
    Box list, field;
    bool scrollBar = false;
};

class ListWatcher {
  public:
    // `field` gives the combo's widget once its dialog shows (null before).
    explicit ListWatcher(std::function<Fl_Widget*()> field) : m_field(std::move(field)) {
        Fl::add_timeout(0.02, Tick, this);
    }
    ~ListWatcher() { Fl::remove_timeout(Tick, this); }
    // Waits until the n-th list (from 1) has opened; false when it did not.
    bool WaitForList(size_t n, DroppedList* seen) {
        const bool opened = WaitFor([&] { return Count() >= n; }, 10);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (opened) *seen = m_lists[n - 1];
        return opened;
    }

  private:
    size_t Count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lists.size();
    }
    static void Tick(void* data) {
        auto* self = static_cast<ListWatcher*>(data);
        Fl::repeat_timeout(0.02, Tick, data);
        Fl_Widget* field = self->m_field();
        if (field == nullptr || field->window() == nullptr) return;
        Fl_Window* list = nullptr;
        for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
            if (w != field->window() && w->shown() && w->children() == 1) list = w;
        if (list != nullptr && !self->m_open) {
            DroppedList seen;
            seen.list = {list->x_root(), list->y_root(), list->w(), list->h()};
            Fl_Window* dialog = field->window();
            seen.field = {dialog->x_root() + field->x(), dialog->y_root() + field->y(), field->w(),
                          field->h()};
            if (auto* browser = dynamic_cast<Fl_Browser_*>(list->child(0)))
                seen.scrollBar = browser->scrollbar.visible() != 0;
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_lists.push_back(seen);
        }
        self->m_open = list != nullptr;
    }
    std::function<Fl_Widget*()> m_field;
    bool m_open = false;
    std::mutex m_mutex;
    std::vector<DroppedList> m_lists;
};

constexpr int kComboX = 10, kComboY = 10, kComboW = 60, kComboH = 65;

class CKeyboardDlg : public CDialog {
  public:
    CKeyboardDlg() : CDialog(104) {}
    CComboBox m_cbPort;
    std::vector<std::string> m_chosen;

  protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1002, m_cbPort); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (const char* item : {"9", "1", "10", "2", "3", "7", "8", "11"})
            m_cbPort.AddString(item);
        return TRUE;
    }
    afx_msg void OnSelchangePort() {
        std::string text;
        m_cbPort.GetLBText(m_cbPort.GetCurSel(), text);
        m_chosen.push_back(text);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyboardDlg, CDialog)
ON_CBN_SELCHANGE(1002, OnSelchangePort)
END_MESSAGE_MAP()

TEST(KeyboardWindow, ComboChoosesFromTheKeyboardAndItsListDropsWhereItFits) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    RealBackend backend;
    ASSERT_TRUE(backend.Ready());
    ResourceSet r;
    DialogTemplate d;
    d.id = 104;
    d.caption = "Keyboard Test";
    d.cx = 160;
    d.cy = 100;
    d.styles = dialog_style::Caption | dialog_style::SystemMenu | dialog_style::ModalFrame;
    d.controls = {
        ComboBox(1002, kComboX, kComboY, kComboW, kComboH,
                 style::DropDown | style::Sorted | style::VScroll | style::TabStop),
        EditText(1003, 10, 40, 80, 14, style::Border | style::AutoHScroll | style::TabStop),
        PushButton("Cancel", IDCANCEL, 100, 80, 50, 14),
    };
    r.dialogs = {d};
    RegisterResources(r);
    const DialogUnits units{fltk::DisplayScale()};
    const std::string shot = FreshArtifact("keyboard_dropped_list.png");

    CKeyboardDlg dlg;
    ListWatcher watcher([&]() -> Fl_Widget* {
        HWND combo = dlg.m_cbPort.m_hWnd;
        return combo != nullptr ? static_cast<Fl_Widget*>(combo->view) : nullptr;
    });
    std::vector<std::string> afterArrows, afterLists;
    bool endedByEsc = true;
    DroppedList below, above;
    bool sawBelow = false, sawAbove = false;
    std::string dialogWindow;
    INT_PTR result = RunWithOperator(dlg, [&] {
        dialogWindow = FindWindow("Keyboard Test");
        if (dialogWindow.empty()) return;
        // The combo is the first tab stop: it has the focus.
        Focus(dialogWindow, "key Down Down Up");
        Shell("sleep 0.3");
        afterArrows = dlg.m_chosen;  // read between steps, while the dialog waits for keys
        Shell("xdotool key F4");
        sawBelow = watcher.WaitForList(1, &below);
        TakeScreenshot(shot, "", std::chrono::milliseconds(300));
        Shell("xdotool key End Return; sleep 0.3");
        Shell("xdotool key alt+Down; sleep 0.3; xdotool key 7; sleep 0.2; xdotool key alt+Up");
        Shell("sleep 0.3; xdotool key F4; sleep 0.3; xdotool key Home; sleep 0.2");
        Shell("xdotool key Escape; sleep 0.3");  // closes the list only
        endedByEsc = dlg.m_hWnd == nullptr || dlg.m_hWnd->ended;
        // At the bottom of the screen the list opens above the field.
        const std::string screen = Shell("xdotool getdisplaygeometry");
        const int screenHeight = std::atoi(screen.substr(screen.find(' ') + 1).c_str());
        const long top = screenHeight - units.Y(kComboY + 12) - 10;
        Shell("xdotool windowmove --sync " + dialogWindow + " 100 " + std::to_string(top));
        Shell("sleep 0.3");
        Focus(dialogWindow, "key F4");
        sawAbove = watcher.WaitForList(4, &above);  // after three lists above
        Shell("xdotool key Escape; sleep 0.3");
        afterLists = dlg.m_chosen;
        // Without a window manager the system menu has no Move: its first entry is Close.
        Shell("xdotool key alt+space; sleep 0.5; xdotool key Down Return");
    });
    EXPECT_EQ(afterArrows, (std::vector<std::string>{"1", "10", "1"}));
    EXPECT_EQ(afterLists, (std::vector<std::string>{"1", "10", "1", "9", "7"}))
        << "End+Enter takes the last item, a digit jumps to it, Home+Esc changes nothing";
    EXPECT_FALSE(endedByEsc) << "Esc in the dropped list closed the dialog";
    EXPECT_EQ(result, IDCANCEL) << "the system menu's first entry was not Close";

    const int listHeight = units.Y(kComboY + kComboH) - units.Y(kComboY + 12);
    ASSERT_TRUE(sawBelow) << "F4 dropped no list";
    EXPECT_EQ(below.list.x, below.field.x);
    EXPECT_EQ(below.list.w, below.field.w);
    EXPECT_EQ(below.list.y, below.field.y + below.field.h) << "not right under the field";
    EXPECT_EQ(below.list.h, listHeight) << "not the template's list height";
    EXPECT_TRUE(below.scrollBar) << "eight items and no scroll bar";
    ASSERT_TRUE(sawAbove) << "F4 dropped no list at the bottom of the screen";
    EXPECT_EQ(above.list.y + above.list.h, above.field.y) << "not right above the field";
    EXPECT_EQ(above.list.h, listHeight);
}

// The protected scroll offset of an input field: what part of its text is in view.
struct InputPeek : Fl_Input_ {
    static int XScroll(const Fl_Input_* input) { return (input->*(&InputPeek::xscroll))(); }
};

class CLooksDlg : public CDialog {
  public:
    CLooksDlg() : CDialog(105) {}
    CEdit m_edDrawer, m_edCentred;

  protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 1004, m_edCentred);
        DDX_Control(dx, 1006, m_edDrawer);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_edCentred.SetWindowText("Centre");
        m_edDrawer.SetWindowText("Cash Drawer Closed");
        return TRUE;  // the focus to the first tab stop: the centred box
    }
};

TEST(KeyboardWindow, EditAndGroupBoxesShowWhatTheirStylesAsk) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    RealBackend backend;
    ASSERT_TRUE(backend.Ready());
    ResourceSet r;
    DialogTemplate d;
    d.id = 105;
    d.caption = "Looks Test";
    d.cx = 200;
    d.cy = 140;
    d.controls = {
        EditText(1004, 10, 75, 100, 14,
                 style::Centered | style::Border | style::AutoHScroll | style::TabStop),
        GroupBox("Framed", IDC_STATIC, 5, 5, 90, 60, style::Centered | style::DialogFrame),
        GroupBox("Plain", IDC_STATIC, 100, 5, 90, 60, style::Centered),
        EditText(1005, 10, 95, 100, 30,
                 style::MultiLine | style::AutoHScroll | style::VScroll | style::Border |
                     style::TabStop),
        EditText(1006, 120, 75, 40, 14, style::Border | style::AutoHScroll | style::TabStop),
    };
    r.dialogs = {d};
    RegisterResources(r);
    const DialogUnits units{fltk::DisplayScale()};
    const std::string shot = FreshArtifact("keyboard_edit_and_group_boxes.png");

    CLooksDlg dlg;
    std::atomic<bool> shotTaken{false}, checked{false};
    int drawerScroll = -1, drawerCaret = -1;
    // Once the screenshot is taken, the main thread reads what the drawer box shows.
    struct Probe {
        CLooksDlg* dlg;
        std::atomic<bool>* shotTaken;
        std::atomic<bool>* checked;
        int* scroll;
        int* caret;
        static void Tick(void* data) {
            auto* p = static_cast<Probe*>(data);
            if (!*p->shotTaken) {
                Fl::repeat_timeout(0.05, Tick, data);
                return;
            }
            auto* drawer = static_cast<Fl_Input_*>(p->dlg->m_edDrawer.m_hWnd->view);
            *p->scroll = InputPeek::XScroll(drawer);
            *p->caret = drawer->position();
            *p->checked = true;
        }
    } probe{&dlg, &shotTaken, &checked, &drawerScroll, &drawerCaret};
    Fl::add_timeout(0.05, Probe::Tick, &probe);
    INT_PTR result = RunWithOperator(dlg, [&] {
        const std::string window = FindWindow("Looks Test");
        if (window.empty()) return;
        Focus(window);
        TakeScreenshot(shot, window, std::chrono::milliseconds(500));
        shotTaken = true;
        WaitFor([&] { return checked.load(); }, 10);
        Focus(window, "key Escape");
    });
    Fl::remove_timeout(Probe::Tick, &probe);
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_TRUE(checked);
    EXPECT_EQ(drawerCaret, 0) << "the caret is not at the start of the new text";
    EXPECT_EQ(drawerScroll, 0) << "the start of \"Cash Drawer Closed\" is out of view";

    Screenshot image;
    ASSERT_TRUE(image.Load(shot)) << shot;
    auto at = [&](double x, double y) {
        return image.At(static_cast<int>(units.X(x)), static_cast<int>(units.Y(y)));
    };
    auto brightness = [](Rgb c) { return (c.r + c.g + c.b) / 3; };
    // The centred box has the focus and still shows its text in the middle: no dark pixel
    // in its left quarter, some in its middle half.
    auto darkIn = [&](int x0, int x1, int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += brightness(image.At(x, y)) < 100 ? 1 : 0;
        return count;
    };
    const int left = static_cast<int>(units.X(10)) + 4, right = static_cast<int>(units.X(110)) - 4;
    const int top = static_cast<int>(units.Y(75)) + 4, bottom = static_cast<int>(units.Y(89)) - 4;
    const int quarter = (right - left) / 4;
    EXPECT_EQ(darkIn(left, left + quarter, top, bottom), 0) << "the focused text went left";
    EXPECT_GT(darkIn(left + quarter, right - quarter, top, bottom), 5) << "no centred text";
    // The multi-line box with the VScroll style shows its bar though one line fits.
    const Rgb white{255, 255, 255};
    EXPECT_TRUE(Near(at(30, 115), white)) << Describe(at(30, 115));
    const Rgb strip = image.At(static_cast<int>(units.X(110)) - 10, static_cast<int>(units.Y(115)));
    EXPECT_FALSE(Near(strip, white)) << "no scroll bar: " << Describe(strip);
    // The dialog-frame edge: light on the left, dark on the right of the whole box; the
    // plain group box has only its engraved line, dark on the outside.
    const Rgb framedLeft = at(5, 35), framedRight = image.At(static_cast<int>(units.X(95)) - 1,
                                                             static_cast<int>(units.Y(35)));
    const Rgb plainLeft = at(100, 35);
    EXPECT_GT(brightness(framedLeft), 230) << Describe(framedLeft);
    EXPECT_LT(brightness(framedRight), 100) << Describe(framedRight);
    EXPECT_LT(brightness(plainLeft), 130) << Describe(plainLeft);
}

}  // namespace
