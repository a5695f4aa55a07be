#pragma once
// A dialog template of our resources in the system's in-memory form (DLGTEMPLATE and
// its DLGITEMTEMPLATE records, with the font), for CreateDialogIndirectParamA. Pure:
// no windows.h, so that it is tested on every platform.
#include <cstdint>
#include <vector>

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
constexpr uint32_t CbsDropDown = 0x2u, CbsAutoHScroll = 0x40u;
}  // namespace ws

// The predefined window classes, as ordinals.
enum class ControlClass : uint16_t { Button = 0x80, Edit = 0x81, Static = 0x82, ComboBox = 0x85 };

struct ItemStyle {
    ControlClass windowClass = ControlClass::Static;
    uint32_t style = 0;
    uint32_t exStyle = 0;
};

// The class and styles of a control. A combo box is built without the system's own
// sorting: the framework keeps the items in their order and hands them over as they are.
ItemStyle ControlItemStyle(const ControlTemplate& control);
// The dialog's own styles; it is created hidden and shown once initialised.
uint32_t DialogStyle(const DialogTemplate& dialog);
uint32_t DialogExStyle(const DialogTemplate& dialog);

// The whole template, 4-byte aligned records. Texts are widened byte by byte; the
// backend sets any text with bytes above 127 again in the system's code page.
std::vector<uint8_t> DialogTemplateBytes(const DialogTemplate& dialog);

}  // namespace posbench::ui::win32
