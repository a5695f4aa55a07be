/*
 * Sets up the framework's control support first, then runs the scale dialog inside InitInstance
 * until it closes.
 */
#include "scale/scale_app.h"

#include "scale/scale_dlg.h"
#include "shell/dialog_app.h"

BEGIN_MESSAGE_MAP(CScaleApp, CWinApp)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// The one application object.
CScaleApp theApp;

BOOL CScaleApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    return posbench::shell::RunMainDialog<CScaleDlg>(*this);
}
