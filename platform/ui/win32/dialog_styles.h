#pragma once
// The system's window classes and style bits of our dialog templates, as the resource
// script writes them. Pure: no windows.h, so that it is tested on every platform.
#include <cstdint>

#include "platform/ui/resources.h"

namespace posbench::ui::win32 {

// The system's style bits that the templates use.
namespace ws {
constexpr uint32_t Popup = 0x80000000u, Child = 0x40000000u, Visible = 0x10000000u,
                   Disabled = 0x08000000u, Caption = 0x00C00000u, Border = 0x00800000u,
                   VScroll = 0x00200000u, SysMenu = 0x00080000u, Group = 0x00020000u,
                   MinimizeBox = 0x00020000u, TabStop = 0x00010000u;
constexpr uint32_t ExDlgModalFrame = 0x00000001u, ExClientEdge = 0x00000200u,
                   ExAppWindow = 0x00040000u;
constexpr uint32_t DsModalFrame = 0x80u, DsSetFont = 0x40u, Ds3dLook = 0x04u;
constexpr uint32_t BsDefPushButton = 0x1u, BsGroupBox = 0x7u, BsCenter = 0x300u;
constexpr uint32_t SsCenter = 0x1u, SsIcon = 0x3u;
constexpr uint32_t EsCenter = 0x1u, EsMultiLine = 0x4u, EsAutoHScroll = 0x80u, EsReadOnly = 0x800u,
                   EsWantReturn = 0x1000u;
constexpr uint32_t CbsDropDown = 0x2u, CbsSort = 0x100u;
}  // namespace ws

// The predefined window classes, as ordinals.
enum class ControlClass : uint16_t { Button = 0x80, Edit = 0x81, Static = 0x82, ComboBox = 0x85 };

struct ItemStyle {
    ControlClass windowClass = ControlClass::Static;
    uint32_t style = 0;
    uint32_t exStyle = 0;
};

// The class and styles of a control: exactly the styles its template lists. A sorted
// combo box gets the system's CBS_SORT; the backend still inserts the items at the
// framework's own positions, so both keep one order.
ItemStyle ControlItemStyle(const ControlTemplate& control);
// The class's name in a resource script ("Button", "Edit", ...).
const char* ControlClassName(ControlClass windowClass);
// The dialog's own styles; it is created hidden and shown once initialised.
uint32_t DialogStyle(const DialogTemplate& dialog);
uint32_t DialogExStyle(const DialogTemplate& dialog);

}  // namespace posbench::ui::win32
