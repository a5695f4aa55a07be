/*
 * Keeps a global pointer to the application object, set by the constructor and cleared by the
 * destructor, so AfxGetApp and AfxGetMainWnd give null outside its lifetime.
 */
#include "platform/ui/win_app.h"

#include "platform/ui/icon.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    g_app = this;
}

CWinApp::~CWinApp() {
    // If a later object has taken over the pointer, destroying this one must not clear it.
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::ExitInstance() {
    return 0;
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIconA(AfxGetInstanceHandle(), id);
}

// No help file comes with the tools: the Help command shows nothing.
void CWinApp::OnHelp() {}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() {
    return g_app;
}
CWnd* AfxGetMainWnd() {
    return g_app != nullptr ? g_app->m_pMainWnd : nullptr;
}
BOOL AfxEnableControlContainer(void*) {
    return TRUE;
}
