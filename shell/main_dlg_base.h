#pragma once
// What both main dialogs share: the program icon, the About entry of the system menu,
// painting of the minimized window and its drag icon. A main dialog derives from
// this class, starts its OnInitDialog with CMainDlgBase::OnInitDialog() and lists
// ON_WM_SYSCOMMAND, ON_WM_PAINT and ON_WM_QUERYDRAGICON first in its message map.
#include "platform/ui/dialog.h"

namespace posbench::shell {

class CMainDlgBase : public CDialog {
  public:
    CMainDlgBase(UINT templateId, CWnd* parent);

  protected:
    // The framework's initialisation, then the About entry (string 101, when there is
    // one and it is not empty) and m_hIcon as the big and the small window icon.
    BOOL OnInitDialog() override;

    // Ids 16 to 31 open the About box modally; every other one is the system's own.
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    // Minimized: the icon centred in the client area. Otherwise the usual painting.
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();

    HICON m_hIcon;

    DECLARE_MESSAGE_MAP()
};

// Where the icon goes in a client area of w x h when the icon is cx x cy: the centre,
// rounded up, with division that truncates toward zero.
int CentredIconOrigin(int clientSize, int iconSize);

}  // namespace posbench::shell
