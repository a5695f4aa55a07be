/*
 * Gives a main dialog its icon, About entry and minimized painting. The constructor loads the icon
 * once into m_hIcon, which the window icons, OnPaint and the drag cursor then share. The entry
 * appended in OnInitDialog comes back as a system command in OnSysCommand.
 */
#include "shell/main_dlg_base.h"

#include <string>

#include "platform/ui/dc.h"
#include "platform/ui/icon.h"
#include "platform/ui/menu.h"
#include "shell/about_dlg.h"
#include "shell/resource_ids.h"

namespace posbench::shell {

CMainDlgBase::CMainDlgBase(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_hIcon(LoadIconA(AfxGetInstanceHandle(), IDR_MAINFRAME)) {}

BOOL CMainDlgBase::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* sysMenu = GetSystemMenu(FALSE)) {
        std::string aboutMenu;
        AfxLoadString(IDS_ABOUTBOX, aboutMenu);
        if (!aboutMenu.empty()) {
            sysMenu->AppendMenu(MF_SEPARATOR);
            sysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutMenu.c_str());
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

void CMainDlgBase::OnSysCommand(UINT id, LPARAM lParam) {
    // The low four bits of a system command are reserved for the system, so they are masked off:
    // 0x0013 becomes 0x0010 and matches.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(id, lParam);
    }
}

// Client 37 and icon 32 give 6 / 2 = 3; client 30 gives -1 / 2 = 0, not -1.
int CentredIconOrigin(int clientSize, int iconSize) {
    return (clientSize - iconSize + 1) / 2;
}

void CMainDlgBase::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // Constructing the paint context validates the update region; without it WM_PAINT would keep
    // coming.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int cxIcon = GetSystemMetrics(SM_CXICON);
    int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    dc.DrawIcon(CentredIconOrigin(rect.Width(), cxIcon), CentredIconOrigin(rect.Height(), cyIcon),
                m_hIcon);
}

HCURSOR CMainDlgBase::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

BEGIN_MESSAGE_MAP(CMainDlgBase, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

}  // namespace posbench::shell
