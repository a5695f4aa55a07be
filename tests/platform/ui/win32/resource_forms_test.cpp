// The system's forms of our resources: the styles of the dialog templates, the icon file
// and the resource script. Expected bytes and script lines are written out from the
// documented layouts.
#include "platform/ui/win32/dialog_styles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/win32/icon_file.h"
#include "platform/ui/win32/resource_script.h"

namespace {

using namespace posbench::ui;
using namespace posbench::ui::win32;

// Generated resources are compared with hand-written values: style words for dialogs and controls,
// the bytes of an icon file, and lines of a resource script. The icon test reads little-endian
// numbers through the two helpers here and finds the picture by the offset stored in the file,
// then steps from its header to palette, pixel rows and mask. The script tests search for parts of
// the text, so what surrounds those parts is left open.
uint16_t WordAt(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
uint32_t DwordAt(const std::vector<uint8_t>& b, size_t at) {
    return WordAt(b, at) | (static_cast<uint32_t>(WordAt(b, at + 2)) << 16);
}

TEST(DialogStyles, ControlStylesAreExactlyTheListedOnes) {
    struct Case {
        ControlTemplate control;
        ControlClass windowClass;
        uint32_t style;
        uint32_t exStyle;
    };
    // Child (0x40000000) and visible (0x10000000) are added to what the template asks for, and
    // Hidden takes visible away, hence 0x40010001 for the first button. The edit box's Border
    // shows up as extended style 0x200, not as a bit of the plain style.
    const Case cases[] = {
        {DefPushButton("OK", 1, 0, 0, 1, 1, style::TabStop | style::Hidden), ControlClass::Button,
         0x40010001u, 0},
        {GroupBox("G", -1, 0, 0, 1, 1, style::Centered), ControlClass::Button, 0x50000307u, 0},
        {CText("T", -1, 0, 0, 1, 1, style::Group), ControlClass::Static, 0x50020001u, 0},
        {EditText(1000, 0, 0, 1, 1,
                  style::MultiLine | style::AutoHScroll | style::VScroll | style::Border |
                      style::TabStop | style::ReadOnly),
         ControlClass::Edit, 0x50210884u, 0x200u},
        {ComboBox(
             1008, 0, 0, 1, 1,
             style::DropDown | style::Sorted | style::VScroll | style::TabStop | style::Disabled),
         ControlClass::ComboBox, 0x58210102u, 0},  // CBS_SORT|CBS_DROPDOWN, nothing more
        {ComboBox(1009, 0, 0, 1, 1, style::DropDown | style::TabStop), ControlClass::ComboBox,
         0x50010002u, 0},
    };
    for (const Case& c : cases) {
        // The group box and the static text share id -1, so the caption is needed to tell the
        // cases apart.
        SCOPED_TRACE(c.control.text + " " + std::to_string(c.control.id));
        const ItemStyle s = ControlItemStyle(c.control);
        EXPECT_EQ(s.windowClass, c.windowClass);
        EXPECT_EQ(s.style, c.style);
        EXPECT_EQ(s.exStyle, c.exStyle);
    }
}

// XPM: 2 by 2 pixels, 3 colours, 1 character per pixel. The top row is black, red; the bottom row
// is transparent, black.
const char* const kTwoColours[] = {
    "2 2 3 1", "  c None", "k c #000000", "r c #FF0000", "kr", " k",
};

TEST(IconFile, SixteenColourPictureWithMask) {
    IconResource icon{128, {{2, kTwoColours}}};
    std::string error;
    auto bytes = IconFileBytes(icon, &error);
    ASSERT_TRUE(bytes) << error;
    const std::vector<uint8_t>& b = *bytes;
    EXPECT_EQ(WordAt(b, 2), 1);  // an icon
    EXPECT_EQ(WordAt(b, 4), 1);  // one picture
    EXPECT_EQ(b[6], 2);
    EXPECT_EQ(b[8], 16);          // colours
    EXPECT_EQ(WordAt(b, 12), 4);  // bits per pixel
    // Offset 18 is the last field of the only directory entry: 6 bytes of file header, then 12
    // into the entry.
    const size_t image = DwordAt(b, 18);
    EXPECT_EQ(DwordAt(b, image + 8), 4u);  // height: colour and mask
    // The bitmap header takes 40 bytes, and the palette after it 16 entries of 4 bytes, so the
    // rows start 64 bytes further on.
    const size_t palette = image + 40;
    EXPECT_EQ(DwordAt(b, palette + 4), 0x00FF0000u);  // red, as blue-green-red
    const size_t rows = palette + 64;
    // Rows run from the bottom up, each padded to 4 bytes, with two pixels to a byte and the left
    // one in the high half. Black is entry 0 and red entry 1, so the top row gives 0x01.
    EXPECT_EQ(b[rows], 0x00);      // bottom row: transparent, black
    EXPECT_EQ(b[rows + 4], 0x01);  // top row: black, red
    EXPECT_EQ(b[rows + 8], 0x80);  // mask, bottom row: the first pixel is transparent
    EXPECT_EQ(b[rows + 12], 0x00);
    // The size stored in the entry covers header, palette, rows and mask: 40 + 64 + 8 + 8 = 120
    // bytes.
    EXPECT_EQ(DwordAt(b, 14), b.size() - image);
}

TEST(IconFile, TooManyColoursIsRefused) {
    std::vector<std::string> lines = {"17 17 17 1"};
    std::string row;
    // Keys 'a' to 'q' with values 0, 3, 6 up to 48 make 17 distinct colours, one over the limit,
    // and every row uses them all.
    for (int i = 0; i < 17; ++i) {
        char key = static_cast<char>('a' + i);
        char line[32];
        std::snprintf(line, sizeof line, "%c c #%06X", key, i * 3);
        lines.push_back(line);
        row += key;
    }
    for (int y = 0; y < 17; ++y) lines.push_back(row);
    std::vector<const char*> xpm;
    // The pointers are taken only once all lines are in place, since a growing vector moves its
    // strings and would leave them dangling.
    for (const auto& l : lines) xpm.push_back(l.c_str());
    IconResource icon{128, {{17, xpm.data()}}};
    std::string error;
    EXPECT_FALSE(IconFileBytes(icon, &error));
    EXPECT_EQ(error, "more than 16 colours");
}

TEST(DialogStyles, DialogStylesAndFont) {
    DialogTemplate d;
    d.styles = dialog_style::Caption | dialog_style::SystemMenu | dialog_style::ModalFrame |
               dialog_style::MinimizeBox | dialog_style::AppWindow;
    // WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_MINIMIZEBOX|DS_MODALFRAME|DS_SETFONT|DS_3DLOOK
    EXPECT_EQ(DialogStyle(d), 0x80CA00C4u);
    EXPECT_EQ(DialogExStyle(d), 0x00040000u);  // WS_EX_APPWINDOW
}

TEST(ResourceScript, DialogsAreWrittenAsDialogExResourcesInTemplateOrder) {
    ResourceSet r;
    DialogTemplate d;
    d.id = 100;
    d.caption = "About \"V\"";
    d.cx = 235;
    d.cy = 55;
    d.styles = dialog_style::Caption | dialog_style::SystemMenu | dialog_style::ModalFrame;
    d.controls = {
        IconControl(128, IDC_STATIC, 11, 17, 20, 20),
        LText("Note:\r\tSet", IDC_STATIC, 40, 10, 119, 8),
        DefPushButton("OK", IDOK, 178, 7, 50, 24, style::TabStop | style::Group),
        PushButton("Hidden", 1000, 1, 2, 3, 4, style::Hidden),
    };
    r.dialogs.push_back(d);
    // Quotes are doubled, and CR and tab become the octal escapes \015 and \011. The hidden button
    // needs its NOT part because a CONTROL statement is visible by default.
    const std::string rc = ResourceScript(r, {});
    const std::string expected =
        "100 DIALOGEX 0, 0, 235, 55\n"
        "STYLE 0x80C800C4\n"
        "CAPTION \"About \"\"V\"\"\"\n"
        "FONT 8, \"MS Sans Serif\"\n"
        "BEGIN\n"
        "  CONTROL 128, -1, \"Static\", 0x50000003, 11, 17, 20, 20, 0x00000000\n"
        "  CONTROL \"Note:\\015\\011Set\", -1, \"Static\", 0x50000000, 40, 10, 119, 8, "
        "0x00000000\n"
        "  CONTROL \"OK\", 1, \"Button\", 0x50030001, 178, 7, 50, 24, 0x00000000\n"
        "  CONTROL \"Hidden\", 1000, \"Button\", 0x40000000 | NOT 0x10000000, 1, 2, 3, 4, "
        "0x00000000\n"
        "END\n";
    // The block is matched as a whole, so a control out of order or an extra line between two
    // controls fails.
    EXPECT_NE(rc.find(expected), std::string::npos) << rc;
}

TEST(ResourceScript, VersionStringsAndIcon) {
    ResourceSet r;
    r.strings[101] = "&About \"V\"...";
    r.version.fileVersion = "1.0.0.2";
    r.version.productVersion = "1.0";
    r.version.internalName = "Valmora";
    const std::string rc = ResourceScript(r, {{128, "v.ico"}});
    for (const char* part :
         {"128 ICON \"v.ico\"\n", "  101 \"&About \"\"V\"\"...\"\n", " FILEVERSION 1,0,0,2\n",
          " PRODUCTVERSION 1,0,0,0\n", "VALUE \"InternalName\", \"Valmora\"\n"})
        EXPECT_NE(rc.find(part), std::string::npos) << part;
    EXPECT_EQ(rc.find("Comments"), std::string::npos);  // empty values are left out
}

}  // namespace
