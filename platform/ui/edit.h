#pragma once
// CEdit: a single- or multi-line edit box; what is typed changes its text and reaches
// the dialog as EN_CHANGE.
#include "platform/ui/wnd.h"

class CEdit : public CWnd {};
