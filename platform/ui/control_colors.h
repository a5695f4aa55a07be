#pragma once
// Asking a dialog for the colours of one of its controls, as the backend does each
// time it paints the control: the dialog's OnCtlColor gets a device context, the
// control and the kind of request.
#include "platform/ui/ui_types.h"

namespace posbench::ui {

struct ControlColours {
    UINT kind = CTLCOLOR_STATIC;  // the kind the control asked with
    COLORREF background = 0;      // text background (SetBkColor)
    COLORREF text = 0;            // text colour (SetTextColor)
    HBRUSH brush = nullptr;       // what the handler returned
    BOOL brushValid = FALSE;      // the brush is live; brushColour is its colour
    COLORREF brushColour = 0;
};

// The kind of colour request a control makes: edit boxes and a combo's edit field
// that can be typed into CTLCOLOR_EDIT, read-only or disabled ones and labels
// CTLCOLOR_STATIC, buttons CTLCOLOR_BTN.
UINT ColourRequestKind(HWND control);
ControlColours QueryControlColours(HWND control);

}  // namespace posbench::ui
