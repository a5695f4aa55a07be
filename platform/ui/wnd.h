#pragma once
// CWnd: a dialog or a control, seen through its handle. Every call on a CWnd that is
// bound to no window does nothing and returns zero.
#include <string>

#include "platform/launch/launch.h"
#include "platform/ui/cmd_target.h"
#include "platform/ui/ui_types.h"

class CMenu;
class CDC;

class CWnd : public CCmdTarget {
  public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object that stands for a window: the one bound to it, or a temporary one
    // that lives as long as the window.
    static CWnd* FromHandle(HWND window);

    void SetWindowText(const char* text);
    void SetWindowText(const std::string& text) { SetWindowText(text.c_str()); }
    int GetWindowText(char* buffer, int size) const;
    void GetWindowText(std::string& text) const;
    int GetWindowTextLength() const;

    BOOL EnableWindow(BOOL enable = TRUE);  // returns TRUE when it was disabled
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int command);  // returns TRUE when it was visible
    BOOL IsWindowVisible() const;
    void UpdateWindow();
    BOOL IsIconic() const;
    void GetClientRect(LPRECT rect) const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    CWnd* SetFocus();
    HICON SetIcon(HICON icon, BOOL bigIcon);
    HICON GetIcon(BOOL bigIcon) const;
    CMenu* GetSystemMenu(BOOL revert) const;

    // A modal box owned by this window.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Message handling: the message map first, then the window's default processing.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    // Default handlers that derived classes call from their own.
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // The default processing of the message being handled now.
    LRESULT Default();

  private:
    posbench::ui::Message m_current{};
};

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL UpdateWindow(HWND window);
BOOL IsIconic(HWND window);
BOOL GetClientRect(HWND window, LPRECT rect);
