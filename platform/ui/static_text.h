#pragma once
// CStatic: a text label or an icon picture.
#include "platform/ui/wnd.h"

class CStatic : public CWnd {};
