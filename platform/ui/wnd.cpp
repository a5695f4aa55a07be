/*
 * Carries out the window calls on the framework's own nodes and tells the current backend what
 * changed. SendMessage passes a message to WindowProc, which tries the message map and falls back
 * to DefWindowProc, where text, icons, system commands, colours and combo box lists get their
 * default handling. The node is written before the backend is told, because the backend reads the
 * new value from it. The free functions at the end give the same services for a bare handle.
 */
#include "platform/ui/wnd.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/backend.h"
#include "platform/ui/brush.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dc.h"
#include "platform/ui/menu.h"
#include "platform/ui/window_node.h"

namespace {

using posbench::ui::Change;
using posbench::ui::ControlKind;

void Tell(HWND window, Change what) {
    // Without a backend the change is kept in the node alone.
    if (posbench::ui::Backend* backend = posbench::ui::CurrentBackend())
        backend->Changed(window, what);
}

int CopyText(const std::string& text, char* buffer, size_t size) {
    // Also keeps size - 1 below from wrapping round at zero. Longer text is cut: "Hello" into 4
    // bytes stores "Hel" with its terminator and returns 3.
    if (buffer == nullptr || size == 0) return 0;
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// The index must be negative or within the list; callers check it. The text follows the selection,
// and becomes empty when nothing is selected.
void SetSelection(HWND combo, int index) {
    combo->curSel = index;
    combo->text = index >= 0 ? combo->items[static_cast<size_t>(index)] : std::string();
    Tell(combo, Change::Selection);
    Tell(combo, Change::Text);
}

// The list messages of a combo box.
LRESULT ComboMessage(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& items = combo->items;
    const int count = static_cast<int>(items.size());
    // The cast through a signed type brings back a -1 that the caller passed as an unsigned
    // wParam.
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            std::string item = text != nullptr ? text : "";
            int at = count;
            if (message == CB_ADDSTRING && (combo->styles & posbench::ui::style::Sorted))
                at = posbench::ui::SortedInsertIndex(items, item);
            // An index of -1 leaves the position at the end, as does an index equal to count. A
            // larger one is refused before anything changes. Insertion ignores the Sorted style,
            // which applies to CB_ADDSTRING only.
            if (message == CB_INSERTSTRING && index >= 0) {
                if (index > count) return CB_ERR;
                at = index;
            }
            items.insert(items.begin() + at, item);
            // Keeps the same item selected: with curSel 2, an insertion at 1 makes it 3. No
            // selection stays -1, as the position is never negative.
            if (combo->curSel >= at) ++combo->curSel;
            Tell(combo, Change::Items);
            return at;
        }
        case CB_DELETESTRING:
            if (index < 0 || index >= count) return CB_ERR;
            items.erase(items.begin() + index);
            // Deleting the selected item clears the selection but keeps the text. Deleting an
            // earlier one shifts the index: curSel 3 becomes 2 when item 1 goes.
            if (combo->curSel == index)
                combo->curSel = -1;
            else if (combo->curSel > index)
                --combo->curSel;
            Tell(combo, Change::Items);
            // count was taken before the erase, so this is the number of items left.
            return count - 1;
        case CB_RESETCONTENT:
            items.clear();
            combo->curSel = -1;
            combo->text.clear();
            Tell(combo, Change::Items);
            Tell(combo, Change::Text);
            return 0;
        case CB_GETCOUNT:
            return count;
        case CB_GETCURSEL:
            return combo->curSel;
        case CB_SETCURSEL:
            // Passing -1 is the way to clear the selection, and it returns CB_ERR even though the
            // clearing worked.
            if (index < 0 || index >= count) {
                SetSelection(combo, -1);
                return CB_ERR;
            }
            SetSelection(combo, index);
            return index;
        case CB_GETLBTEXTLEN:
            if (index < 0 || index >= count) return CB_ERR;
            return static_cast<LRESULT>(items[static_cast<size_t>(index)].size());
        case CB_GETLBTEXT: {
            if (index < 0 || index >= count) return CB_ERR;
            const std::string& item = items[static_cast<size_t>(index)];
            if (lParam != 0) {
                // Copies the whole item and its terminator with no length check, so the buffer
                // must hold CB_GETLBTEXTLEN + 1 bytes.
                std::memcpy(reinterpret_cast<char*>(lParam), item.c_str(), item.size() + 1);
            }
            return static_cast<LRESULT>(item.size());
        }
        default:
            return CB_ERR;
    }
}

}  // namespace

CWnd::~CWnd() {
    // Another object may be bound to the window by now, and a temporary object is never its
    // wrapper; in both cases the window's binding stays.
    if (m_hWnd != nullptr && m_hWnd->wrapper == this) m_hWnd->wrapper = nullptr;
}

CWnd* CWnd::FromHandle(HWND window) {
    if (window == nullptr) return nullptr;
    // A bound object takes precedence. Otherwise the window makes one temporary object and keeps
    // it, so repeated calls return the same pointer. The window owns that object, and callers must
    // not use it after the window is gone.
    if (window->wrapper != nullptr) return window->wrapper;
    if (window->temporary == nullptr) {
        window->temporary = std::make_unique<CWnd>();
        window->temporary->m_hWnd = window;
    }
    return window->temporary.get();
}

void CWnd::SetWindowText(const char* text) {
    // Goes through the message path so that a WM_SETTEXT handler sees the change; null counts as
    // empty text.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int CWnd::GetWindowText(char* buffer, int size) const {
    if (m_hWnd == nullptr || size <= 0) return 0;
    return CopyText(m_hWnd->text, buffer, static_cast<size_t>(size));
}

void CWnd::GetWindowText(std::string& text) const {
    text = m_hWnd != nullptr ? m_hWnd->text : std::string();
}

int CWnd::GetWindowTextLength() const {
    return m_hWnd != nullptr ? static_cast<int>(m_hWnd->text.size()) : 0;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (m_hWnd == nullptr) return FALSE;
    // The return value tells whether the window was disabled before, so enabling an already
    // enabled window gives FALSE. The backend hears of real changes only.
    BOOL wasDisabled = m_hWnd->enabled ? FALSE : TRUE;
    if (m_hWnd->enabled != (enable != FALSE)) {
        m_hWnd->enabled = enable != FALSE;
        Tell(m_hWnd, Change::Enabled);
    }
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_hWnd != nullptr && m_hWnd->enabled;
}

BOOL CWnd::ShowWindow(int command) {
    if (m_hWnd == nullptr) return FALSE;
    BOOL wasVisible = m_hWnd->visible ? TRUE : FALSE;
    // Minimizing and restoring leave the visible flag alone. The backend performs them, and the
    // Win32 backend updates the iconic flag when the system reports the new size.
    if (m_hWnd->isDialog && (command == SW_MINIMIZE || command == SW_RESTORE)) {
        if (posbench::ui::Backend* backend = posbench::ui::CurrentBackend())
            backend->SystemCommand(m_hWnd, command == SW_MINIMIZE ? SC_MINIMIZE : SC_RESTORE);
        return wasVisible;
    }
    bool visible = command != SW_HIDE;
    if (m_hWnd->visible != visible) {
        m_hWnd->visible = visible;
        Tell(m_hWnd, Change::Visible);
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return m_hWnd != nullptr && m_hWnd->visible;
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}

CWnd* CWnd::GetDlgItem(int id) const {
    if (m_hWnd == nullptr) return nullptr;
    return FromHandle(m_hWnd->Child(id));
}

int CWnd::GetDlgCtrlID() const {
    return m_hWnd != nullptr ? m_hWnd->id : 0;
}

CWnd* CWnd::GetParent() const {
    if (m_hWnd == nullptr) return nullptr;
    // A control's parent is its dialog. A dialog without a parent gives its owner, or null if it
    // has none.
    return FromHandle(m_hWnd->parent != nullptr ? m_hWnd->parent : m_hWnd->owner);
}

CWnd* CWnd::SetFocus() {
    if (m_hWnd == nullptr) return nullptr;
    HWND dialog = m_hWnd->TopLevel();
    HWND previous = dialog->focus;
    // Focus on the dialog itself is stored as null, meaning that no control has it.
    dialog->focus = m_hWnd == dialog ? nullptr : m_hWnd;
    Tell(dialog, Change::Focus);
    return FromHandle(previous);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL bigIcon) const {
    if (m_hWnd == nullptr) return nullptr;
    return bigIcon ? m_hWnd->bigIcon : m_hWnd->smallIcon;
}

CMenu* CWnd::GetSystemMenu(BOOL) const {
    if (m_hWnd == nullptr || m_hWnd->systemMenu == nullptr) return nullptr;
    // The menu object is made on first request and refers to the menu the node owns, so later
    // calls return the same object.
    if (m_hWnd->systemMenuObject == nullptr) {
        m_hWnd->systemMenuObject = std::make_unique<CMenu>();
        m_hWnd->systemMenuObject->m_hMenu = m_hWnd->systemMenu.get();
    }
    return m_hWnd->systemMenuObject.get();
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_hWnd == nullptr) return 0;
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Default needs the message being handled. A handler may send this object another message, so
    // the outer one is put back afterwards.
    posbench::ui::Message previous = m_current;
    m_current = {message, wParam, lParam};
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    m_current = previous;
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return DispatchToMessageMap({message, wParam, lParam}, result);
}

// For use inside a handler: runs the default with the parameters the message came with, even if
// the handler changed its own copies.
LRESULT CWnd::Default() {
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND w = m_hWnd;
    if (w == nullptr) return 0;
    posbench::ui::Backend* backend = posbench::ui::CurrentBackend();
    switch (message) {
        case WM_SETTEXT:
            w->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            Tell(w, Change::Text);
            return TRUE;
        case WM_GETTEXT:
            return CopyText(w->text, reinterpret_cast<char*>(lParam), wParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_SETICON: {
            HICON icon = reinterpret_cast<HICON>(lParam);
            // Any wParam other than ICON_BIG selects the small icon. The caller gets back the icon
            // that was there before.
            HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
            HICON previous = slot;
            slot = icon;
            Tell(w, Change::Icon);
            return reinterpret_cast<LRESULT>(previous);
        }
        case WM_SYSCOMMAND: {
            // The system uses the low four bits of the command for itself: 0xF012 is SC_MOVE,
            // 0xF010, once they are masked off.
            UINT command = static_cast<UINT>(wParam) & 0xFFF0u;
            // Sent as a message of its own so that the dialog's WM_CLOSE handler, if it has one,
            // gets to decide.
            if (command == SC_CLOSE) return SendMessage(WM_CLOSE);
            if (backend != nullptr && w->isDialog) backend->SystemCommand(w, command);
            return 0;
        }
        case WM_CLOSE:
            // Closing a dialog means cancelling it; nothing is destroyed at this point.
            if (w->isDialog) posbench::ui::SendCancelCommand(w);
            return 0;
        case WM_PAINT:
            if (backend != nullptr && w->isDialog) backend->DefaultPaint(w);
            return 0;
        case WM_ICONERASEBKGND:
            if (wParam != 0)
                CDC::FromHandle(reinterpret_cast<HDC>(wParam))
                    ->m_ops.push_back(
                        {posbench::ui::PaintOp::Kind::EraseIconBackground, 0, 0, nullptr});
            return TRUE;
        case WM_QUERYDRAGICON:
            return 0;
        default:
            break;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        UINT kind = message - WM_CTLCOLORMSGBOX;
        bool window = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
        const int background = window ? COLOR_WINDOW : COLOR_BTNFACE;
        // The text background is given the same colour as the brush, so text does not stand out in
        // a box of another colour. A handler can call this default first and then change either.
        if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) {
            dc->SetBkColor(GetSysColor(background));
            dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        }
        return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
    }
    // List messages in this range that ComboMessage has no case for return CB_ERR; on other kinds
    // of window they return 0.
    if (message >= CB_GETEDITSEL && message <= CB_SETCURSEL && w->kind == ControlKind::ComboBox &&
        !w->isDialog)
        return ComboMessage(w, message, wParam, lParam);
    return 0;
}

void CWnd::OnSysCommand(UINT id, LPARAM lParam) {
    DefWindowProc(WM_SYSCOMMAND, id, lParam);
}

void CWnd::OnPaint() {
    DefWindowProc(WM_PAINT, 0, 0);
}

HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(DefWindowProc(WM_QUERYDRAGICON, 0, 0));
}

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    return reinterpret_cast<HBRUSH>(
        DefWindowProc(WM_CTLCOLORMSGBOX + ctlColor, reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                      reinterpret_cast<LPARAM>(wnd != nullptr ? wnd->m_hWnd : nullptr)));
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return posbench::ui::SendWindowMessage(window, message, wParam, lParam);
}

BOOL EnableWindow(HWND window, BOOL enable) {
    return window == nullptr ? FALSE : CWnd::FromHandle(window)->EnableWindow(enable);
}

BOOL UpdateWindow(HWND window) {
    if (window == nullptr) return FALSE;
    if (posbench::ui::Backend* backend = posbench::ui::CurrentBackend()) backend->UpdateNow(window);
    return TRUE;
}

BOOL IsIconic(HWND window) {
    // The iconic flag is kept on the dialog, so a control answers for its top-level window.
    return window != nullptr && window->TopLevel()->iconic;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    if (rect == nullptr) return FALSE;
    *rect = RECT{};
    // The rectangle is already zeroed here, so a null window leaves it empty. For a real window,
    // left and top stay 0 and the size is the one the backend last recorded.
    if (window == nullptr) return FALSE;
    rect->right = window->clientWidth;
    rect->bottom = window->clientHeight;
    return TRUE;
}
