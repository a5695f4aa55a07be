#pragma once
// CWinApp: the program's one application object, a static object. The program's main
// runs InitInstance; when it returns FALSE the program ends.
#include "platform/ui/wnd.h"

class CWinApp : public CCmdTarget {
  public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HICON LoadIcon(UINT id) const;
    // The 3D look is the toolkit's own here.
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }

    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName;

    DECLARE_MESSAGE_MAP()

    afx_msg void OnHelp();
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Hosting of other controls in dialogs: nothing to set up here.
BOOL AfxEnableControlContainer(void* manager = nullptr);
