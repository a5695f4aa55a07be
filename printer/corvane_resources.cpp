#include "printer/corvane_resources.h"

#include "printer/corvane_resource_ids.h"
#include "shell/program_resources.h"
#include "shell/resource_ids.h"

namespace posbench::printer {

using namespace posbench::ui;

DialogTemplate CorvaneMainDialogTemplate() {
    constexpr unsigned kGroupFrame = style::Centered | style::DialogFrame;
    DialogTemplate d;
    d.id = IDD_MAIN_DIALOG;
    d.caption = "Corvane";
    d.x = 0;
    d.y = 0;
    d.cx = 425;
    d.cy = 302;
    d.styles = dialog_style::Caption | dialog_style::SystemMenu | dialog_style::MinimizeBox |
               dialog_style::ModalFrame | dialog_style::AppWindow;
    d.fontName = "MS Sans Serif";
    d.fontPoints = 8;
    d.controls = {
        DefPushButton("OK", IDOK, 13, 282, 50, 14, style::TabStop | style::Hidden),
        PushButton("Exit", IDCANCEL, 368, 272, 50, 24),
        PushButton("Print Barber Pole", IDC_PRINT_BARBER_POLE, 107, 28, 60, 25),
        PushButton("Print BarCode", IDC_PRINT_BARCODE, 107, 89, 60, 24),
        PushButton("Drawer 1", IDC_DRAWER1, 334, 31, 70, 20),
        PushButton("Drawer 2", IDC_DRAWER2, 334, 55, 70, 20),
        GroupBox("Cash Drawer Functions", IDC_STATIC, 324, 15, 90, 144, kGroupFrame),
        GroupBox("Print Functions", IDC_STATIC, 97, 12, 218, 173, kGroupFrame),
        EditText(IDC_DRAWER_STATUS, 334, 100, 70, 15,
                 style::Border | style::AutoHScroll | style::TabStop),
        CText("Drawer Status", IDC_STATIC, 334, 86, 70, 10),
        PushButton("LPT1", IDC_LPT1, 15, 20, 60, 25,
                   style::TabStop | style::Hidden | style::Disabled),
        PushButton("COM2", IDC_COM2, 15, 82, 60, 25),
        PushButton("Update Status", IDC_UPDATE_STATUS, 334, 124, 70, 23),
        CText("Version X1 Vazoz IFD", IDC_VERSION, 98, 1, 315, 11),
        EditText(IDC_CARD_DATA, 153, 203, 254, 45,
                 style::MultiLine | style::Border | style::VScroll | style::TabStop),
        PushButton("COM1", IDC_COM1, 15, 51, 60, 25),
        PushButton("COM3", IDC_COM3, 15, 113, 60, 25),
        PushButton("COM4", IDC_COM4, 15, 144, 60, 25),
        GroupBox("Port Selection", IDC_STATIC, 10, 5, 70, 267, kGroupFrame),
        PushButton("Line Feed", IDC_LINE_FEED, 107, 119, 60, 25),
        PushButton("COM5", IDC_COM5, 15, 175, 60, 25),
        PushButton("COM6", IDC_COM6, 16, 206, 60, 25),
        PushButton("Close Port", IDC_CLOSE_PORT, 16, 238, 60, 25),
        ComboBox(IDC_PRINTER, 106, 251, 192, 68,
                 style::Hidden | style::Disabled | style::DropDown | style::Sorted |
                     style::VScroll | style::TabStop),
        LText("Select Printer From Combo Box Below", IDC_STATIC, 105, 238, 193, 10,
              style::Hidden | style::Disabled),
        GroupBox("Mag Stripe Reader", IDC_STATIC, 97, 192, 318, 65, kGroupFrame),
        PushButton("Get Read", IDC_GET_READ, 101, 203, 50, 14),
        PushButton("Double High On", IDC_DOUBLE_HIGH_ON, 179, 28, 60, 25),
        PushButton("Double High OFF", IDC_DOUBLE_HIGH_OFF, 179, 58, 60, 25),
        PushButton("Double Wide On", IDC_DOUBLE_WIDE_ON, 179, 88, 60, 25),
        PushButton("Double Wide OFF", IDC_DOUBLE_WIDE_OFF, 179, 119, 60, 25),
        PushButton("Font 8 x 16", IDC_FONT_8X16, 250, 28, 60, 25),
        PushButton("Font 12 x 24", IDC_FONT_12X24, 249, 58, 60, 25),
        PushButton("Emphasize", IDC_EMPHASIZE, 249, 88, 60, 25),
        PushButton("Double Strike", IDC_DOUBLE_STRIKE, 249, 119, 60, 25),
        PushButton("Print Sample", IDC_PRINT_SAMPLE, 107, 58, 60, 25),
        PushButton("Initialize Printer", IDC_INIT_PRINTER, 107, 151, 60, 25),
        PushButton("Cut", IDC_CUT, 179, 151, 60, 25),
        PushButton("Barcode Pos", IDC_BARCODE_POS, 249, 151, 60, 25),
    };
    return d;
}

ResourceSet CorvaneResources() {
    ResourceSet r = posbench::shell::CorvaneCommonResources();
    r.dialogs.push_back(CorvaneMainDialogTemplate());
    return r;
}

}  // namespace posbench::printer
