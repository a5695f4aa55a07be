/*
 * Serialises a dialog template into the byte layout Windows reads from memory: a header with
 * styles, position, caption and font, then one record per control. DialogTemplateBytes drives a
 * Writer that appends 16-bit units, low byte first, and asks the style functions to turn the
 * framework's flags into system bits. The order of the writes is the format itself, so no field
 * can move without shifting what the reader sees after it.
 */
#include "platform/ui/win32/dialog_template_bytes.h"

#include <string>

namespace posbench::ui::win32 {
namespace {

// Alignment is counted from the start of the buffer, so records are aligned in memory only if the
// buffer itself starts on a 4-byte boundary.
class Writer {
  public:
    void Word(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    // The low word goes first: 0x80C80044 is stored as 44 00 C8 80.
    void Dword(uint32_t v) {
        Word(static_cast<uint16_t>(v & 0xFFFF));
        Word(static_cast<uint16_t>(v >> 16));
    }
    void Short(int v) { Word(static_cast<uint16_t>(static_cast<int16_t>(v))); }
    // Reading through unsigned char keeps 0xE9 at 0x00E9 instead of sign-extending it to 0xFFE9.
    // Empty text is just the zero word that ends it.
    void Text(const std::string& text) {
        for (unsigned char c : text) Word(c);
        Word(0);
    }
    // The leading 0xFFFF tells the reader that a number follows in place of a string. Text cannot
    // be mistaken for it, as its units stay at or below 0x00FF.
    void Ordinal(uint16_t v) {
        Word(0xFFFF);
        Word(v);
    }
    void AlignDword() {
        while (bytes.size() % 4 != 0) bytes.push_back(0);
    }
    std::vector<uint8_t> bytes;
};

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
        // Static and Icon keep the default window class of ItemStyle.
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
            item.style |= ws::CbsAutoHScroll;
            if (s & style::DropDown) item.style |= ws::CbsDropDown;
            break;
    }
    return item;
}

uint32_t DialogStyle(const DialogTemplate& d) {
    // DsSetFont announces the point size and font name written after the caption; without it the
    // reader would take them for the first control. With a caption and a system menu the result is
    // 0x80C80044.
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

std::vector<uint8_t> DialogTemplateBytes(const DialogTemplate& d) {
    Writer w;
    w.Dword(DialogStyle(d));
    w.Dword(DialogExStyle(d));
    w.Word(static_cast<uint16_t>(d.controls.size()));
    w.Short(d.x);
    w.Short(d.y);
    w.Short(d.cx);
    w.Short(d.cy);
    w.Word(0);  // no menu
    w.Word(0);  // the dialog class
    w.Text(d.caption);
    w.Word(static_cast<uint16_t>(d.fontPoints));
    w.Text(d.fontName);
    for (const ControlTemplate& c : d.controls) {
        // The texts before a record vary in length. Caption "Ab" and font "Arial" end the header
        // at byte 42, so two zeros are added and the first record starts at 44.
        w.AlignDword();
        const ItemStyle item = ControlItemStyle(c);
        w.Dword(item.style);
        w.Dword(item.exStyle);
        w.Short(c.x);
        w.Short(c.y);
        w.Short(c.cx);
        w.Short(c.cy);
        w.Word(static_cast<uint16_t>(c.id));  // IDC_STATIC is 0xFFFF
        w.Ordinal(static_cast<uint16_t>(item.windowClass));
        // An icon's title field holds the number of its icon resource, so its text is not written.
        if (c.kind == ControlKind::Icon)
            w.Ordinal(static_cast<uint16_t>(c.iconId));
        else
            w.Text(c.text);
        w.Word(0);  // no creation data
    }
    return w.bytes;
}

}  // namespace posbench::ui::win32
