/*
 * Shows the framework's dialogs as native windows and keeps the two in step. Changes made by the
 * program arrive in Changed and are pushed to the native control by Apply. Messages from the
 * system arrive in OnMessage, which updates the window node, sends the message through the
 * dialog's own handlers and turns the outcome into an answer for the system. CreateView has to
 * come first, because it fills in the view pointers without which the other view calls do nothing.
 * Three flags shared by both paths separate the program's changes from the operator's, and handled
 * messages from those left to the system.
 */
#include "platform/ui/win32/win32_backend.h"

#include <algorithm>
#include <map>

#include "platform/ui/brush.h"
#include "platform/ui/dc.h"
#include "platform/ui/icon.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win32/user32_calls.h"

namespace posbench::ui::win32 {
namespace {

constexpr UINT kWmSize = 0x0005;
constexpr UINT kSizeMinimized = 1;
constexpr int kSwHide = 0;

NativeWindow NativeOf(HWND window) {
    return window != nullptr ? window->view : nullptr;
}

// True when a byte has its top bit set, so the text is not plain ASCII. CreateView sets such text
// again through SetText and leaves ASCII text as the resource created it.
bool HasWideBytes(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

class MessageBoxes : public MessageBoxPresenter {
  public:
    int Present(const MessageBoxRequest& r) override {
        // A box asked for by a control is owned by the control's dialog, not by the control.
        // Without an owner, or with one that has no view yet, the box gets a null owner.
        HWND owner = r.owner != nullptr ? r.owner->TopLevel() : nullptr;
        return ShowMessageBox(NativeOf(owner), r.text, r.caption, r.type);
    }
};

class Win32Backend : public Backend, public DialogEvents {
  public:
    Win32Backend() { m_previousPresenter = SetMessageBoxPresenter(&m_boxes); }
    ~Win32Backend() override { SetMessageBoxPresenter(m_previousPresenter); }

    // Native children are matched to the framework's children by position alone, so both lists
    // must be in template order. If creation fails, the view stays null and nothing is registered.
    void CreateView(HWND dialog) override {
        NativeWindow native =
            CreateDialogFromResource(dialog->templateId, NativeOf(dialog->owner), this);
        if (native == nullptr) {
            Fault("the system could not create dialog " + std::to_string(dialog->templateId));
            return;
        }
        dialog->view = native;
        // OnMessage gives an empty answer for windows not in this map, so messages reach the
        // dialog's handlers only from here on. The menu items present now count as shown: with 7
        // here and 8 later, ShowNewMenuItems appends just items[7].
        m_dialogs[native] = {dialog, dialog->systemMenu ? dialog->systemMenu->items.size() : 0};
        const std::vector<NativeWindow> children = Children(native);
        if (children.size() != dialog->children.size()) Fault("dialog controls do not match");
        // Bounded by both lists, so after a mismatch the surplus controls keep a null view and no
        // index runs past the end.
        for (size_t i = 0; i < dialog->children.size() && i < children.size(); ++i) {
            HWND control = dialog->children[i].get();
            control->view = children[i];
            const Rect r = ClientRect(children[i]);
            // Right and bottom can stand for width and height because a client rectangle starts at
            // 0, 0.
            control->clientWidth = r.right;
            control->clientHeight = r.bottom;
            if (HasWideBytes(control->text)) SetText(children[i], control->text);
        }
        if (HasWideBytes(dialog->text)) SetText(native, dialog->text);
        const Rect client = ClientRect(native);
        dialog->clientWidth = client.right;
        dialog->clientHeight = client.bottom;
    }

    void ShowView(HWND dialog) override {
        NativeWindow native = NativeOf(dialog);
        if (native == nullptr) return;
        // Centred on the owner's window, else on the work area, as on every platform.
        const Rect area = dialog->owner != nullptr && NativeOf(dialog->owner) != nullptr
                              ? WindowRect(NativeOf(dialog->owner))
                              : WorkArea();
        const Rect own = WindowRect(native);
        const int w = own.right - own.left, h = own.bottom - own.top;
        // An area from 100 to 900 and a width of 300 give (100 + 900 - 300) / 2 = 350. The top is
        // held at 0 or more: a dialog 700 high in an area from 0 to 600 would otherwise start at
        // -50, with its title bar off the screen.
        MoveTo(native, (area.left + area.right - w) / 2,
               std::max(0, (area.top + area.bottom - h) / 2));
        Show(native, SW_SHOW);
        // A focus chosen before the view existed was only stored in the node, as Changed returns
        // early then; it takes effect here.
        if (dialog->focus != nullptr && dialog->focus->view != nullptr)
            SetFocus(dialog->focus->view);
    }

    void RunModalLoop(HWND dialog) override {
        // Both conditions are read again after each message, since a handler may end the dialog or
        // destroy its view. PumpMessage returning false also leaves the loop, with ended possibly
        // still unset.
        while (!dialog->ended && dialog->view != nullptr) {
            if (!PumpMessage(dialog->view)) break;
        }
    }

    void DestroyView(HWND dialog) override {
        NativeWindow native = NativeOf(dialog);
        if (native == nullptr) return;
        // The records and view pointers go before the native window does, so messages sent during
        // its destruction find no dialog in OnMessage. The shown lists must go too: the system can
        // reuse a handle value, and ShowItems would then compare a new combo box with an old list.
        m_dialogs.erase(native);
        for (auto& child : dialog->children) {
            m_shownItems.erase(child->view);
            child->view = nullptr;
        }
        dialog->view = nullptr;
        DestroyWindow(native);
    }

    void Changed(HWND window, Change what) override {
        NativeWindow native = NativeOf(window);
        if (native == nullptr) return;
        // Setting text in a native control can send a change notification before the call returns.
        // While this flag is set, Command drops such echoes, so handlers don't take the program's
        // own change for the operator's.
        m_applying = true;
        Apply(window, native, what);
        m_applying = false;
    }

    void UpdateNow(HWND window) override {
        if (NativeWindow native = NativeOf(window)) RedrawNow(native);
    }

    // Reached from CWnd::DefWindowProc when the dialog's handlers left the painting to the
    // default. It only leaves a mark, which Paint reads once the message has returned.
    void DefaultPaint(HWND) override { m_defaultProcessing = true; }

    void SystemCommand(HWND dialog, UINT command) override {
        if (m_inSysCommand) {
            m_defaultProcessing = true;  // the system performs the command it sent
            return;
        }
        // Here the program started the command. Minimize and restore are shown directly. Others
        // are sent as a native WM_SYSCOMMAND, which comes back through OnMessage with
        // m_inSysCommand set, and if the handlers pass it on it ends in the branch above.
        NativeWindow native = NativeOf(dialog);
        if (native == nullptr) return;
        if (command == SC_MINIMIZE) Show(native, SW_MINIMIZE);
        if (command == SC_RESTORE) Show(native, SW_RESTORE);
        if (command != SC_MINIMIZE && command != SC_RESTORE)
            Send(native, WM_SYSCOMMAND, command, 0);
    }

    int SystemMetric(int index) override { return win32::SystemMetric(index); }
    COLORREF SystemColour(int index) override { return win32::SystemColour(index); }

    void WaitCursor(int depth) override { ShowWaitCursor(depth > 0); }

    void Fault(const std::string& what) override { ReportFault("dialog framework: " + what); }

    MessageAnswer OnMessage(NativeWindow native, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) override {
        // An empty answer leaves the message to the system's default processing; {true, value}
        // ends it with that value.
        auto found = m_dialogs.find(native);
        if (found == m_dialogs.end()) return {};
        HWND dialog = found->second.dialog;
        if (message == WM_INITDIALOG) return {true, FALSE};  // the framework sets the focus
        if (message == WM_COMMAND) return Command(dialog, wParam, lParam);
        if (message == WM_SYSCOMMAND) return WithDefault(dialog, message, wParam, lParam, true);
        if (message == WM_CLOSE) {
            // Answered as handled whatever the handlers do, so the system does not act on the
            // close itself. The framework's default turns it into the dialog's Cancel command.
            SendWindowMessage(dialog, WM_CLOSE, 0, 0);
            return {true, 0};
        }
        if (message == WM_PAINT) return Paint(dialog);
        if (message == WM_QUERYDRAGICON) {
            auto icon = reinterpret_cast<HICON>(SendWindowMessage(dialog, message, 0, 0));
            if (icon == nullptr) return {};
            return {true, reinterpret_cast<intptr_t>(ProgramIcon(IconId(icon), 32))};
        }
        // The colour messages are numbered consecutively, so a range test covers them, and Colours
        // gets the kind by subtraction: WM_CTLCOLOREDIT - WM_CTLCOLORMSGBOX is 1, CTLCOLOR_EDIT.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return Colours(dialog, message, reinterpret_cast<void*>(wParam),
                           reinterpret_cast<NativeWindow>(lParam));
        // Only records what IsIconic and GetClientRect report later; the empty answer below still
        // lets the system process the size change.
        if (message == kWmSize) {
            dialog->iconic = wParam == kSizeMinimized;
            const Rect client = ClientRect(native);
            dialog->clientWidth = client.right;
            dialog->clientHeight = client.bottom;
        }
        return {};
    }

  private:
    struct DialogView {
        HWND dialog = nullptr;
        size_t menuItemsShown = 0;  // system-menu items the system's menu already has
    };

    // The control of this dialog a native window belongs to (a combo box's edit field
    // and list belong to the combo box).
    static HWND ControlOf(HWND dialog, NativeWindow native) {
        // Climbs through the parents: a button matches on the first pass, a combo box's edit field
        // on the second. Reaching the dialog itself, or running out of parents, gives null.
        for (NativeWindow w = native; w != nullptr && w != dialog->view; w = Parent(w)) {
            for (auto& child : dialog->children)
                if (child->view == w) return child.get();
        }
        return nullptr;
    }

    static void SyncFocus(HWND dialog) {
        // Run before handlers so that they see the control the operator is in. If the system's
        // focus is on none of this dialog's controls, the stored focus stays.
        if (HWND focus = ControlOf(dialog, Focus())) dialog->focus = focus;
    }

    // The operator changed a control: its state first, then the notification.
    MessageAnswer Command(HWND dialog, uintptr_t wParam, intptr_t lParam) {
        if (m_applying) return {true, 0};
        const UINT code = HIWORD(wParam);
        // The id is a signed 16-bit value: 0xFFFF becomes -1, not 65535, and so matches an id
        // stored as -1.
        const int id = static_cast<int16_t>(LOWORD(wParam));
        HWND control = lParam != 0 ? ControlOf(dialog, reinterpret_cast<NativeWindow>(lParam))
                                   : dialog->Child(id);
        if (control != nullptr && control->view != nullptr) {
            if (control->kind == ControlKind::Edit && code == EN_CHANGE)
                control->text = Text(control->view);
            if (control->kind == ControlKind::ComboBox && code == CBN_EDITCHANGE)
                control->text = Text(control->view);
            if (control->kind == ControlKind::ComboBox && code == CBN_SELCHANGE) {
                // At this notification the combo's edit field does not hold the new text yet, so
                // the text comes from the framework's items. That relies on equal indexes in both
                // lists, which ShowItems maintains. With no selection the index is -1 and the text
                // is left alone.
                const auto index = static_cast<int>(Send(control->view, CB_GETCURSEL, 0, 0));
                control->curSel = index;
                if (index >= 0 && index < static_cast<int>(control->items.size()))
                    control->text = control->items[static_cast<size_t>(index)];
            }
        }
        SyncFocus(dialog);
        // Handlers expect the framework's window node in lParam, not the native handle; it is null
        // when no control matched.
        SendWindowMessage(dialog, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(control));
        return {true, 0};
    }

    // A message the framework handles, or hands back to the system's default processing.
    MessageAnswer WithDefault(HWND dialog, UINT message, uintptr_t wParam, intptr_t lParam,
                              bool sysCommand) {
        // Saved and put back because a handler may cause further messages before it returns.
        // Otherwise a nested WM_PAINT could change the answer to the outer WM_SYSCOMMAND.
        const bool outerDefault = m_defaultProcessing, outerSys = m_inSysCommand;
        m_defaultProcessing = false;
        m_inSysCommand = sysCommand;
        SyncFocus(dialog);
        SendWindowMessage(dialog, message, wParam, lParam);
        const bool byDefault = m_defaultProcessing;
        m_defaultProcessing = outerDefault;
        m_inSysCommand = outerSys;
        return byDefault ? MessageAnswer{} : MessageAnswer{true, 0};
    }

    MessageAnswer Paint(HWND dialog) {
        const bool outer = m_defaultProcessing;
        m_defaultProcessing = false;
        // Icons logged by an earlier paint would otherwise be drawn again.
        dialog->paintLog.clear();
        SendWindowMessage(dialog, WM_PAINT, 0, 0);
        const bool byDefault = m_defaultProcessing;
        m_defaultProcessing = outer;
        if (byDefault) return {};
        // The handler painted the window itself: the minimized icon.
        std::vector<IconAt> icons;
        for (const PaintOp& op : dialog->paintLog)
            if (op.kind == PaintOp::Kind::DrawIcon)
                icons.push_back({ProgramIcon(IconId(op.icon), 32), op.x, op.y});
        PaintWithIcons(dialog->view, GetSysColor(COLOR_BTNFACE), icons);
        return {true, 0};
    }

    // A colour request goes to the dialog's OnCtlColor with our own device context; its
    // colours and brush are handed to the system's. A brush of a system colour (the
    // framework's default handling) is the system's own brush of that colour.
    MessageAnswer Colours(HWND dialog, UINT message, void* nativeDc, NativeWindow native) {
        // The dialog asks for its own background too, and ControlOf stops at the dialog without
        // matching it.
        HWND control = native == dialog->view ? dialog : ControlOf(dialog, native);
        if (control == nullptr) return {};
        const UINT kind = message - WM_CTLCOLORMSGBOX;
        const bool window = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
        CDC dc;
        // Starts from the framework's default colours, so a handler that returns a brush but sets
        // no colours still gives a readable pair.
        dc.SetBkColor(GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        const auto brush = reinterpret_cast<HBRUSH>(
            SendWindowMessage(dialog, message, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                              reinterpret_cast<LPARAM>(control)));
        COLORREF colour = 0;
        // Without a brush of known colour the system decides everything, and colours set on dc are
        // dropped.
        if (!BrushColour(brush, &colour)) return {};
        SetTextColours(nativeDc, dc.GetBkColor(), dc.GetTextColor());
        const int system = SystemColourIndex(brush);
        return {true, reinterpret_cast<intptr_t>(system >= 0 ? SystemColourBrush(system)
                                                             : SolidBrush(colour))};
    }

    // Reads the new value from the node, so the node must be updated before Changed is called.
    void Apply(HWND window, NativeWindow native, Change what) {
        switch (what) {
            case Change::Text:
                SetText(native, window->text);
                break;
            case Change::Enabled:
                Enable(native, window->enabled);
                break;
            case Change::Visible:
                // SW_SHOWNA shows the window without activating it, so revealing a control does
                // not move the activation.
                Show(native, window->visible ? SW_SHOWNA : kSwHide);
                break;
            case Change::Items:
                ShowItems(native, window->items);
                // Refilling the list loses the native selection, so it is set after the items. An
                // index of -1 clears the selection and the edit field with it, which is why the
                // text is written back last.
                Send(native, CB_SETCURSEL, static_cast<uintptr_t>(window->curSel), 0);
                if (window->curSel < 0) SetText(native, window->text);
                break;
            case Change::Selection:
                Send(native, CB_SETCURSEL, static_cast<uintptr_t>(window->curSel), 0);
                break;
            case Change::Icon:
                // The program hands over one icon as loaded (the 32 x 32 image) for both;
                // the system scales it for the title bar.
                SetWindowIcon(native, true,
                              window->bigIcon ? ProgramIcon(IconId(window->bigIcon), 32) : nullptr);
                SetWindowIcon(
                    native, false,
                    window->smallIcon ? ProgramIcon(IconId(window->smallIcon), 32) : nullptr);
                break;
            case Change::Menu:
                ShowNewMenuItems(window, native);
                break;
            case Change::Focus:
                if (window->focus != nullptr && window->focus->view != nullptr)
                    SetFocus(window->focus->view);
                break;
        }
        if (!window->isDialog) Invalidate(native);  // its colours are asked again
    }

    // The system's list gets the framework's items, each at the framework's position: a
    // sorted combo's list would otherwise sort by its own rules, and the indexes would
    // differ. One item added or removed (a list being filled, one AddString at a time)
    // is one message, not the whole list again.
    void ShowItems(NativeWindow native, const std::vector<std::string>& items) {
        std::vector<std::string>& shown = m_shownItems[native];
        const auto firstDifference = [&] {
            size_t i = 0;
            while (i < shown.size() && i < items.size() && shown[i] == items[i]) ++i;
            return i;
        };
        // From {A, C} to {A, B, C} the first difference is 1 and the rest matches, so B is
        // inserted at 1; the reverse deletes at 1. For {A, A} losing either item, position 1 is
        // deleted and the list comes out the same. Other differences refill the list, and equal
        // lists send nothing.
        const size_t at = firstDifference();
        if (items.size() == shown.size() + 1 &&
            std::equal(shown.begin() + static_cast<long>(at), shown.end(),
                       items.begin() + static_cast<long>(at) + 1)) {
            Send(native, CB_INSERTSTRING, at, reinterpret_cast<intptr_t>(items[at].c_str()));
        } else if (items.size() + 1 == shown.size() &&
                   std::equal(items.begin() + static_cast<long>(at), items.end(),
                              shown.begin() + static_cast<long>(at) + 1)) {
            Send(native, CB_DELETESTRING, at, 0);
        } else if (items != shown) {
            Send(native, CB_RESETCONTENT, 0, 0);
            for (size_t i = 0; i < items.size(); ++i)
                Send(native, CB_INSERTSTRING, i, reinterpret_cast<intptr_t>(items[i].c_str()));
        }
        // The next comparison depends on this copy matching the native list.
        shown = items;
    }

    // The system menu gets what the program appended to the framework's menu.
    void ShowNewMenuItems(HWND dialog, NativeWindow native) {
        auto found = m_dialogs.find(native);
        if (found == m_dialogs.end() || dialog->systemMenu == nullptr) return;
        void* menu = SystemMenu(native);
        const auto& items = dialog->systemMenu->items;
        // The loop advances the stored count through a reference, so an item is not appended again
        // at the next menu change.
        for (size_t& i = found->second.menuItemsShown; i < items.size(); ++i)
            if (menu != nullptr) AppendMenuItem(menu, items[i].flags, items[i].id, items[i].text);
    }

    // Installed by address; the destructor puts the previous presenter back before this member is
    // destroyed.
    MessageBoxes m_boxes;
    MessageBoxPresenter* m_previousPresenter = nullptr;
    std::map<NativeWindow, DialogView> m_dialogs;
    std::map<NativeWindow, std::vector<std::string>> m_shownItems;  // combos' system lists
    bool m_applying = false;
    // Set during a handler's run by DefaultPaint or SystemCommand, then read to choose between an
    // empty and a handled answer.
    bool m_defaultProcessing = false;
    bool m_inSysCommand = false;
};

}  // namespace

std::unique_ptr<Backend> CreateWin32Backend() {
    return std::make_unique<Win32Backend>();
}

}  // namespace posbench::ui::win32
