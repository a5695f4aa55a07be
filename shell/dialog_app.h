#pragma once
// The application pattern of both programs: the main dialog on the stack as the main
// window, run modally whatever ends it, and FALSE so that no message loop follows and
// the program ends.
#include "platform/ui/win_app.h"

namespace posbench::shell {

template <class TMainDialog>
BOOL RunMainDialog(CWinApp& app) {
    TMainDialog dlg;
    app.m_pMainWnd = &dlg;
    dlg.DoModal();
    app.m_pMainWnd = nullptr;  // the dialog object goes with this scope
    return FALSE;
}

}  // namespace posbench::shell
