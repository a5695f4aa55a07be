#pragma once
// CButton: a push button or a group box; clicks reach the dialog as BN_CLICKED.
#include "platform/ui/wnd.h"

class CButton : public CWnd {};
