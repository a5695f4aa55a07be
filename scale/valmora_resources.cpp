/*
 * Describes the main window as data and adds it to the resources shared with the shell. The
 * template is built afresh on each call and returned by value, and ValmoraResources appends it to
 * the common set, so the caller receives one complete set to run or to write out.
 */
#include "scale/valmora_resources.h"

#include "scale/valmora_resource_ids.h"
#include "shell/program_resources.h"
#include "shell/resource_ids.h"

namespace posbench::scale {

using namespace posbench::ui;

// Positions and sizes are given as x, y, width, height in the dialog's own units, not pixels. A
// control moved or enlarged must still fit the 320 by 297 area; EXIT, the lowest, ends at 277 + 14
// = 291.
DialogTemplate ScaleDialogTemplate() {
    // The setting lists are drop-downs with an edit field; their height includes the list.
    constexpr unsigned kSettingList = style::DropDown | style::VScroll | style::TabStop;

    DialogTemplate d;
    d.id = IDD_MAIN_DIALOG;
    d.caption = "Valmora";
    d.cx = 320;
    d.cy = 297;
    d.styles = dialog_style::Caption | dialog_style::SystemMenu | dialog_style::ModalFrame |
               dialog_style::Visible | dialog_style::AppWindow;
    // List order is also the keyboard's tab order, so moving an entry changes how the operator
    // steps through the window. The five setting lists start 64 units apart (9, 73, 137, 201, 265)
    // and are 48 wide, leaving gaps of 16. The port list alone is sorted; the others keep the
    // order in which they are filled.
    d.controls = {
        PushButton("EXIT", IDCANCEL, 262, 277, 50, 14),
        EditText(IDC_REPLY, 140, 156, 164, 73,
                 style::MultiLine | style::AutoHScroll | style::VScroll | style::Border |
                     style::TabStop),
        GroupBox("Port Configuration", IDC_STATIC, 1, 19, 317, 83, style::Centered),
        PushButton("GET WEIGHT", IDC_GET_WEIGHT, 140, 234, 164, 26),
        GroupBox("Weight From Scale", IDC_STATIC, 131, 138, 182, 128, style::Centered),
        EditText(IDC_STATUS, 140, 109, 164, 24,
                 style::Centered | style::AutoHScroll | style::Border | style::TabStop),
        LText("Static", IDC_REVISION, 7, 3, 164, 12, style::Group),
        ComboBox(IDC_PORT, 9, 54, 48, 65, kSettingList | style::Sorted),
        ComboBox(IDC_BAUD, 73, 54, 48, 69, kSettingList),
        ComboBox(IDC_DATA_BITS, 137, 54, 48, 69, kSettingList),
        ComboBox(IDC_PARITY, 201, 54, 48, 69, kSettingList),
        ComboBox(IDC_STOP_BITS, 265, 54, 48, 69, kSettingList),
        CText("Comm Port", IDC_STATIC, 3, 36, 65, 8, style::Group),
        CText("Baud Rate", IDC_STATIC, 73, 37, 48, 8, style::Group),
        CText("Number of Bits", IDC_STATIC, 137, 35, 48, 8, style::Group),
        CText("Parity", IDC_STATIC, 198, 36, 48, 8, style::Group),
        CText("Stop Bits", IDC_STATIC, 263, 35, 48, 8, style::Group),
        PushButton("Open Port", IDC_OPEN_PORT, 105, 79, 50, 14),
        PushButton("Close Port", IDC_CLOSE_PORT, 164, 79, 50, 14),
        PushButton("Verbose", IDC_VERBOSE, 34, 130, 50, 14),
        PushButton("HEX", IDC_HEX, 34, 154, 50, 14),
        GroupBox("View Mode", IDC_STATIC, 22, 112, 76, 71, style::Centered),
    };
    return d;
}

ResourceSet ValmoraResources() {
    ResourceSet r = posbench::shell::ValmoraCommonResources();
    r.dialogs.push_back(ScaleDialogTemplate());
    return r;
}

}  // namespace posbench::scale
