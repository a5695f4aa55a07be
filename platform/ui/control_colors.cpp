#include "platform/ui/control_colors.h"

#include "platform/ui/backend.h"
#include "platform/ui/brush.h"
#include "platform/ui/dc.h"

namespace posbench::ui {

UINT ColourRequestKind(HWND control) {
    if (control == nullptr) return CTLCOLOR_STATIC;
    switch (control->kind) {
        case ControlKind::Edit:
            return control->enabled && !(control->styles & style::ReadOnly) ? CTLCOLOR_EDIT
                                                                            : CTLCOLOR_STATIC;
        case ControlKind::ComboBox:
            return control->enabled ? CTLCOLOR_EDIT : CTLCOLOR_STATIC;
        case ControlKind::PushButton:
            return CTLCOLOR_BTN;
        default:
            return CTLCOLOR_STATIC;
    }
}

ControlColours QueryControlColours(HWND control) {
    ControlColours colours;
    colours.kind = ColourRequestKind(control);
    if (control == nullptr || control->parent == nullptr) return colours;
    CDC dc;
    bool window = colours.kind == CTLCOLOR_EDIT || colours.kind == CTLCOLOR_LISTBOX;
    dc.SetBkColor(GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    LRESULT r = SendWindowMessage(control->parent, WM_CTLCOLORMSGBOX + colours.kind,
                                  reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                  reinterpret_cast<LPARAM>(control));
    colours.background = dc.GetBkColor();
    colours.text = dc.GetTextColor();
    colours.brush = reinterpret_cast<HBRUSH>(r);
    colours.brushValid = BrushColour(colours.brush, &colours.brushColour);
    return colours;
}

}  // namespace posbench::ui
