#include "printer/printer_app.h"

#include "printer/printer_dlg.h"
#include "shell/dialog_app.h"

BEGIN_MESSAGE_MAP(CPrinterApp, CWinApp)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// The one application object.
CPrinterApp theApp;

BOOL CPrinterApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControls();
    return posbench::shell::RunMainDialog<CPrinterDlg>(*this);
}
