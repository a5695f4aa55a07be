/*
 * Builds in code the resources that the programs would otherwise read from a resource script. Each
 * ResourceSet function calls its program's About template and adds the menu text, icon and version
 * record under the shared ids. CMainDlgBase looks the icon and text up by those ids, and
 * AnswerHelpOrVersion reads the program name and file version, so a change here shows in both
 * places.
 */
#include "shell/program_resources.h"

#include "assets/icons/program_icons.h"
#include "shell/resource_ids.h"

namespace posbench::shell {

using namespace posbench::ui;

// Positions and sizes are x, y, width, height in dialog units. The text column starts at 40, clear
// of the icon that ends at 11 + 20 = 31, and its widest line ends at 40 + 121 = 161, before the
// button at 178.
DialogTemplate ValmoraAboutTemplate() {
    DialogTemplate d;
    d.id = IDD_ABOUTBOX;
    d.caption = "About Valmora";
    d.cx = 235;
    d.cy = 118;
    d.controls = {
        IconControl(IDR_MAINFRAME, IDC_STATIC, 11, 17, 20, 20),
        LText(kAboutSecondLine, IDC_STATIC, 40, 25, 119, 8),
        DefPushButton("OK", IDOK, 178, 7, 50, 14, style::TabStop | style::Group),
        LText("Valmora ", IDC_STATIC, 40, 14, 121, 8),
        LText("Note:\r\tSet CAS SW-10 Scale to type 5\r\r\tCommunications to 9600 7 E 1",
              IDC_STATIC, 29, 56, 188, 39),
        LText("* See The Scales Manual For Instructions.", IDC_STATIC, 23, 98, 175, 15),
    };
    return d;
}

// The lowest control is the icon, ending at 17 + 20 = 37, which fits the height of 55.
DialogTemplate CorvaneAboutTemplate() {
    DialogTemplate d;
    d.id = IDD_ABOUTBOX;
    d.caption = "About Corvane";
    d.cx = 235;
    d.cy = 55;
    d.controls = {
        IconControl(IDR_MAINFRAME, IDC_STATIC, 11, 17, 20, 20),
        LText("Corvane Version 1.4", IDC_STATIC, 40, 10, 119, 8),
        LText(kAboutSecondLine, IDC_STATIC, 40, 25, 119, 8),
        DefPushButton("OK", IDOK, 178, 7, 50, 24, style::TabStop | style::Group),
    };
    return d;
}

ResourceSet ValmoraCommonResources() {
    ResourceSet r;
    r.programName = "Valmora";
    r.dialogs.push_back(ValmoraAboutTemplate());
    // The ampersand makes A the entry's access key. An empty text would make CMainDlgBase leave
    // the entry out.
    r.strings[IDS_ABOUTBOX] = "&About Valmora...";
    r.icons.push_back(
        {IDR_MAINFRAME,
         {{32, posbench::assets::kValmoraIcon32}, {16, posbench::assets::kValmoraIcon16}}});
    r.version.fileVersion = "1.0.0.2";
    r.version.productVersion = "1.0.0.2";
    r.version.fileDescription = "Valmora MFC Application";
    r.version.internalName = "Valmora";
    r.version.originalFilename = "Valmora.EXE";
    r.version.productName = "Valmora Application";
    r.version.comments = "Use with NCI Scale";
    r.version.companyName = "posbench";
    r.version.legalCopyright = kAboutSecondLine;
    return r;
}

ResourceSet CorvaneCommonResources() {
    ResourceSet r;
    r.programName = "Corvane";
    r.dialogs.push_back(CorvaneAboutTemplate());
    r.strings[IDS_ABOUTBOX] = "&About Corvane...";
    // One icon id carries a 32 and a 16 pixel image, for the big and the small window icon.
    r.icons.push_back(
        {IDR_MAINFRAME,
         {{32, posbench::assets::kCorvaneIcon32}, {16, posbench::assets::kCorvaneIcon16}}});
    r.version.fileVersion = "1.0.0.1";
    r.version.productVersion = "1.0.0.1";
    r.version.fileDescription = "Corvane MFC Application";
    r.version.internalName = "Corvane";
    r.version.originalFilename = "Corvane.EXE";
    r.version.productName = "Corvane Application";
    r.version.companyName = "posbench";
    r.version.legalCopyright = kAboutSecondLine;
    return r;
}

}  // namespace posbench::shell
