#pragma once
// The About box of either program: template 100 of the program's resources, no
// parent of its own; OK, Esc and the close box end it.
#include "platform/ui/dialog.h"

class CAboutDlg : public CDialog {
  public:
    CAboutDlg();

    DECLARE_MESSAGE_MAP()
};
