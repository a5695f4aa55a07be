#pragma once
// What shows the dialogs: real windows, or the headless backend of the tests. The
// framework keeps every window's state (window_node.h) and tells the backend what to
// show; the backend feeds the operator's actions back as messages and notifications.
#include <string>

#include "platform/ui/window_node.h"

namespace posbench::ui {

// What every backend keeps, so that the dialogs behave as the programs expect of the
// system's dialogs:
// - Controls stand at their template positions and sizes in dialog units (converted with
//   UnitsToPixelsX/Y and the backend's base units), (0, 0) being the top-left of the
//   client area. The tab order is the template order; '&' in a text marks a mnemonic
//   (Alt+letter) and is not shown.
// - Enter gives the command SendEnterCommand names (IDOK, or the default or focused push
//   button's id), Esc the cancel command (IDCANCEL), and the window's close box SC_CLOSE,
//   which the framework turns into the cancel command.
// - Every paint of a control asks its colours with QueryControlColours
//   (control_colors.h), so the dialog's OnCtlColor decides them each time.
// - The dialog's system menu lists what the dialog appended to it (the About entry) and
//   sends its command as WM_SYSCOMMAND.
// - A MessageBoxPresenter (message_box.h) is installed while the backend runs (for the
//   headless backend, by its test driver).
class Backend {
  public:
    virtual ~Backend() = default;

    // The dialog's state is built from its template; make its window (not shown yet).
    virtual void CreateView(HWND dialog) = 0;
    // OnInitDialog has run; show the window with the focus the framework chose.
    virtual void ShowView(HWND dialog) = 0;
    // Runs the dialog until EndDialog marks it ended (dialog->ended).
    virtual void RunModalLoop(HWND dialog) = 0;
    virtual void DestroyView(HWND dialog) = 0;

    // Some state of a dialog or control changed.
    virtual void Changed(HWND window, Change what) = 0;
    // Paint the window now, before the handler goes on.
    virtual void UpdateNow(HWND window) = 0;
    // The window's own painting (no handler drew it).
    virtual void DefaultPaint(HWND dialog) = 0;
    // The system's own commands: SC_MINIMIZE, SC_RESTORE, SC_MOVE, SC_KEYMENU, ...
    // (SC_CLOSE is handled by the framework: it gives the cancel command).
    virtual void SystemCommand(HWND dialog, UINT command) = 0;

    virtual int SystemMetric(int index) = 0;
    // The system's colour of that number (COLOR_BTNFACE, ...); where the backend has no
    // system to ask, the standard ones.
    virtual COLORREF SystemColour(int index);
    // The wait cursor: shown while depth > 0.
    virtual void WaitCursor(int depth) = 0;
    // A misuse of the framework by the program (an unknown control bound, ...).
    virtual void Fault(const std::string& what) = 0;
};

// Puts a backend in place while the object lives (the program's real one while it
// runs, a test's own) and restores the one before it after.
class ScopedBackend {
  public:
    explicit ScopedBackend(Backend& backend);
    ~ScopedBackend();
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

  private:
    Backend* m_previous;
};

// The installed backend, or null.
Backend* CurrentBackend();

// For backends: pass a message through the window's message map and default
// processing, as if the system had sent it.
LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A notification from a control to its dialog (BN_CLICKED, CBN_SELCHANGE, ...).
void NotifyParent(HWND control, UINT code);
// The command of a key: IDOK for Enter (or the default or focused push button's id),
// IDCANCEL for Esc. Returns the command id sent.
int SendEnterCommand(HWND dialog);
void SendCancelCommand(HWND dialog);

// Reports a fault to the backend (or standard error without one).
void ReportFault(const std::string& what);

// Every dialog that runs now, innermost last.
const std::vector<HWND>& OpenDialogs();

// Converts dialog units to pixels with the given base units (pixels per 4 units across
// and per 8 units down).
struct BaseUnits {
    int x = 6;   // 1.5 px per unit across
    int y = 13;  // 1.625 px per unit down
};
int UnitsToPixelsX(int units, BaseUnits base);
int UnitsToPixelsY(int units, BaseUnits base);

}  // namespace posbench::ui
