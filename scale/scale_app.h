#pragma once
// CScaleApp: Valmora's application object. It runs the scale dialog modally and then
// returns FALSE, so the program ends with the dialog.
#include "platform/ui/win_app.h"

class CScaleApp : public CWinApp {
  public:
    CScaleApp() = default;
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CScaleApp theApp;
