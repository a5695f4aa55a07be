/*
 * Passes the backend's window operations on to user32 and gdi32, casting plain pointers to the
 * system's handle types. Messages take the other direction: PumpMessage fetches them from the
 * thread's queue, the system calls DialogProcedure, and that hands them to the DialogEvents object
 * stored in the window by CreateDialogFromResource's parameter.
 */
#include "platform/ui/win32/user32_calls.h"

#include <cstdio>
#include <map>

#include "platform/base/win32/windows_api.h"

namespace posbench::ui::win32 {
namespace {

// The messages whose answer a dialog procedure returns itself instead of through
// DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    // The range test relies on the WM_CTLCOLOR messages having consecutive numbers. Their answer
    // is a brush handle, which the system takes from the return value itself.
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == WM_INITDIALOG || message == WM_QUERYDRAGICON || message == WM_COMPAREITEM ||
           message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
}

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam is the pointer given to CreateDialogParamA. It is stored before the lookup below so
    // that OnMessage receives WM_INITDIALOG too.
    if (message == WM_INITDIALOG) SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
    auto* events = reinterpret_cast<DialogEvents*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no object is stored
    // yet; FALSE leaves them to the default handling.
    if (events == nullptr) return FALSE;
    const MessageAnswer answer = events->OnMessage(window, message, wParam, lParam);
    if (!answer.handled) return FALSE;
    if (AnswersDirectly(message)) return answer.value;
    // Set after OnMessage has returned, since messages sent to this window while it runs may write
    // the same slot.
    SetWindowLongPtrA(window, DWLP_MSGRESULT, answer.value);
    return TRUE;
}

}  // namespace

// The window keeps the bare pointer, so events must outlive it.
NativeWindow CreateDialogFromResource(unsigned id, NativeWindow owner, DialogEvents* events) {
    return CreateDialogParamA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), static_cast<HWND>(owner),
        // Without STRICT the procedure type has no parameters.
        reinterpret_cast<DLGPROC>(reinterpret_cast<void (*)()>(DialogProcedure)),
        reinterpret_cast<LPARAM>(events));
}

// The leading :: selects the system's function rather than this wrapper of the same name.
void DestroyWindow(NativeWindow window) {
    ::DestroyWindow(static_cast<HWND>(window));
}

// Walks the direct children from the top of the Z order; controls nested deeper are not listed.
std::vector<NativeWindow> Children(NativeWindow window) {
    std::vector<NativeWindow> children;
    for (HWND c = GetWindow(static_cast<HWND>(window), GW_CHILD); c != nullptr;
         c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    return children;
}

NativeWindow Parent(NativeWindow window) {
    return GetParent(static_cast<HWND>(window));
}

intptr_t Send(NativeWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return SendMessageA(static_cast<HWND>(window), message, wParam, lParam);
}

void SetText(NativeWindow window, const std::string& text) {
    SetWindowTextA(static_cast<HWND>(window), text.c_str());
}

std::string Text(NativeWindow window) {
    const int length = GetWindowTextLengthA(static_cast<HWND>(window));
    // The extra byte is for the terminating NUL. The reported length can exceed the real one, so
    // the string is cut to what was copied, and to nothing on failure.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(static_cast<HWND>(window), text.data(), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

void Enable(NativeWindow window, bool enable) {
    EnableWindow(static_cast<HWND>(window), enable);
}

void Show(NativeWindow window, int command) {
    ShowWindow(static_cast<HWND>(window), command);
}

void SetFocus(NativeWindow window) {
    ::SetFocus(static_cast<HWND>(window));
}

NativeWindow Focus() {
    return GetFocus();
}

bool IsIconic(NativeWindow window) {
    return ::IsIconic(static_cast<HWND>(window));
}

Rect ClientRect(NativeWindow window) {
    RECT r{};
    GetClientRect(static_cast<HWND>(window), &r);
    return {r.left, r.top, r.right, r.bottom};
}

Rect WindowRect(NativeWindow window) {
    RECT r{};
    GetWindowRect(static_cast<HWND>(window), &r);
    return {r.left, r.top, r.right, r.bottom};
}

Rect WorkArea() {
    // Starts as the whole primary screen, which remains the answer if the query fails.
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right, r.bottom};
}

void MoveTo(NativeWindow window, int x, int y) {
    // The flags make the system ignore the zero size and the null insertion window, so only the
    // position changes.
    SetWindowPos(static_cast<HWND>(window), nullptr, x, y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// RDW_UPDATENOW has the painting done before the call returns, whereas Invalidate leaves it to a
// later WM_PAINT.
void RedrawNow(NativeWindow window) {
    RedrawWindow(static_cast<HWND>(window), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Invalidate(NativeWindow window) {
    InvalidateRect(static_cast<HWND>(window), nullptr, TRUE);
}

bool PumpMessage(NativeWindow dialog) {
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    // GetMessageA returns 0 for WM_QUIT and -1 on an error. WM_QUIT has then left the queue, so it
    // is posted again with its exit code to end an enclosing message loop as well.
    if (got <= 0) {
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    // IsDialogMessageA dispatches what it handles, so dispatching again would deliver the message
    // twice.
    if (!IsDialogMessageA(static_cast<HWND>(dialog), &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

int ShowMessageBox(NativeWindow owner, const std::string& text, const std::string& caption,
                   uint32_t type) {
    return MessageBoxA(static_cast<HWND>(owner), text.c_str(), caption.c_str(), type);
}

void* SystemMenu(NativeWindow window) {
    // FALSE asks for the window's own copy of the menu, which can be changed; TRUE would reset it
    // to the standard one.
    return GetSystemMenu(static_cast<HWND>(window), FALSE);
}

void AppendMenuItem(void* menu, uint32_t flags, uintptr_t id, const std::string& text) {
    AppendMenuA(static_cast<HMENU>(menu), flags, id,
                (flags & MF_SEPARATOR) ? nullptr : text.c_str());
}

void* ProgramIcon(unsigned id, int size) {
    return LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size,
                      LR_SHARED);
}

void SetWindowIcon(NativeWindow window, bool big, void* icon) {
    SendMessageA(static_cast<HWND>(window), WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                 reinterpret_cast<LPARAM>(icon));
}

// Colours here are in the system's order, 0x00BBGGRR, so pure red is 0x000000FF.
void SetTextColours(void* dc, uint32_t background, uint32_t text) {
    SetBkColor(static_cast<HDC>(dc), background);
    SetTextColor(static_cast<HDC>(dc), text);
}

void* SolidBrush(uint32_t colour) {
    static std::map<uint32_t, HBRUSH> brushes;
    // A new colour gets a null entry, filled at once. If creation fails it stays null and the next
    // request tries again. Callers must not delete the brush, as later requests return the same
    // one.
    HBRUSH& brush = brushes[colour];
    if (brush == nullptr) brush = CreateSolidBrush(colour);
    return brush;
}

uint32_t SystemColour(int index) {
    return GetSysColor(index);
}

void* SystemColourBrush(int index) {
    return GetSysColorBrush(index);
}

void PaintWithIcons(NativeWindow window, uint32_t face, const std::vector<IconAt>& icons) {
    PAINTSTRUCT ps;
    // BeginPaint marks the window as painted; without it the system would keep sending WM_PAINT.
    // Icons are drawn after the fill, later ones over earlier ones.
    HDC dc = BeginPaint(static_cast<HWND>(window), &ps);
    RECT r{};
    GetClientRect(static_cast<HWND>(window), &r);
    FillRect(dc, &r, static_cast<HBRUSH>(SolidBrush(face)));
    for (const IconAt& icon : icons) DrawIcon(dc, icon.x, icon.y, static_cast<HICON>(icon.icon));
    EndPaint(static_cast<HWND>(window), &ps);
}

int SystemMetric(int index) {
    return GetSystemMetrics(index);
}

void ShowWaitCursor(bool wait) {
    // The shape lasts until the cursor is next set, for example when the mouse moves over a
    // window.
    SetCursor(LoadCursorA(nullptr, wait ? IDC_WAIT : IDC_ARROW));
}

void ReportFault(const std::string& text) {
    // Goes to the debugger as well, since a windowed program may have no stderr.
    OutputDebugStringA(text.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace posbench::ui::win32
