#include "platform/ui/win32/dialog_styles.h"

namespace posbench::ui::win32 {
namespace {

uint32_t CommonStyle(unsigned s) {
    uint32_t style = ws::Child;
    if (!(s & style::Hidden)) style |= ws::Visible;
    if (s & style::Disabled) style |= ws::Disabled;
    if (s & style::TabStop) style |= ws::TabStop;
    if (s & style::Group) style |= ws::Group;
    if (s & style::VScroll) style |= ws::VScroll;
    return style;
}

}  // namespace

ItemStyle ControlItemStyle(const ControlTemplate& c) {
    const unsigned s = c.styles;
    ItemStyle item;
    item.style = CommonStyle(s);
    switch (c.kind) {
        case ControlKind::PushButton:
            item.windowClass = ControlClass::Button;
            if (s & style::DefaultButton) item.style |= ws::BsDefPushButton;
            break;
        case ControlKind::GroupBox:
            item.windowClass = ControlClass::Button;
            item.style |= ws::BsGroupBox;
            if (s & style::Centered) item.style |= ws::BsCenter;
            if (s & style::DialogFrame) item.exStyle |= ws::ExDlgModalFrame;
            break;
        case ControlKind::Static:
            if (s & style::Centered) item.style |= ws::SsCenter;
            break;
        case ControlKind::Icon:
            item.style |= ws::SsIcon;
            break;
        case ControlKind::Edit:
            item.windowClass = ControlClass::Edit;
            if (s & style::Centered) item.style |= ws::EsCenter;
            if (s & style::MultiLine) item.style |= ws::EsMultiLine;
            if (s & style::AutoHScroll) item.style |= ws::EsAutoHScroll;
            if (s & style::ReadOnly) item.style |= ws::EsReadOnly;
            if (s & style::WantReturn) item.style |= ws::EsWantReturn;
            if (s & style::Border) item.exStyle |= ws::ExClientEdge;  // the sunken 3D edge
            break;
        case ControlKind::ComboBox:
            item.windowClass = ControlClass::ComboBox;
            if (s & style::DropDown) item.style |= ws::CbsDropDown;
            if (s & style::Sorted) item.style |= ws::CbsSort;
            break;
    }
    return item;
}

uint32_t DialogStyle(const DialogTemplate& d) {
    uint32_t style = ws::Popup | ws::DsSetFont | ws::Ds3dLook;
    if (d.styles & dialog_style::Caption) style |= ws::Caption;
    if (d.styles & dialog_style::SystemMenu) style |= ws::SysMenu;
    if (d.styles & dialog_style::ModalFrame) style |= ws::DsModalFrame;
    if (d.styles & dialog_style::MinimizeBox) style |= ws::MinimizeBox;
    return style;
}

uint32_t DialogExStyle(const DialogTemplate& d) {
    return (d.styles & dialog_style::AppWindow) ? ws::ExAppWindow : 0;
}

const char* ControlClassName(ControlClass windowClass) {
    switch (windowClass) {
        case ControlClass::Button:
            return "Button";
        case ControlClass::Edit:
            return "Edit";
        case ControlClass::ComboBox:
            return "ComboBox";
        case ControlClass::Static:
            break;
    }
    return "Static";
}

}  // namespace posbench::ui::win32
