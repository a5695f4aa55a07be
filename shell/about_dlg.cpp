/*
 * Ties the About box to its template and leaves messages to CDialog.
 */
#include "shell/about_dlg.h"

#include "shell/resource_ids.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
