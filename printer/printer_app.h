#pragma once
// CPrinterApp: Corvane's application object. It runs the printer dialog modally and
// then returns FALSE, so the program ends with the dialog.
#include "platform/ui/win_app.h"

class CPrinterApp : public CWinApp {
  public:
    CPrinterApp() = default;
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CPrinterApp theApp;
