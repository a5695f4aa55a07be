// The About boxes of both programs, as the operator sees them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/headless/test_driver.h"
#include "shell/about_dlg.h"
#include "shell/resource_ids.h"
#include "tests/shell/test_main_dialog.h"

namespace {

using namespace posbench::ui;
using posbench::ui::testing::HeadlessDriver;
using ::testing::ElementsAre;
using ::testing::Pair;

// One row per control, in template order; of the style bits only DefaultButton is checked, so a
// difference in any other bit goes unnoticed.
struct Expected {
    ControlKind kind;
    int id;
    const char* text;
    int x, y, cx, cy;
    bool defaultButton;
};

// Compares by position, so the order of the controls counts as much as their contents. A wrong
// count ends this helper before a row is indexed, but not the test that called it.
void ExpectControls(const DialogTemplate& t, const std::vector<Expected>& expected) {
    ASSERT_EQ(t.controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        const Expected& e = expected[i];
        // The checks below fail on the same source lines for every control, so the index has to
        // come from the trace.
        SCOPED_TRACE("control " + std::to_string(i));
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.cx, e.cx);
        EXPECT_EQ(c.cy, e.cy);
        EXPECT_EQ((c.styles & style::DefaultButton) != 0, e.defaultButton);
        // The icon has id -1 and empty text in both programs; its resource number is what shows
        // that the right picture is used.
        if (c.kind == ControlKind::Icon) {
            EXPECT_EQ(c.iconId, 128u);
        }
    }
}

TEST(AboutTemplates, Valmora) {
    DialogTemplate t = posbench::shell::ValmoraAboutTemplate();
    EXPECT_EQ(t.id, 100u);
    EXPECT_EQ(t.caption, "About Valmora");
    EXPECT_EQ(t.cx, 235);
    EXPECT_EQ(t.cy, 118);
    EXPECT_EQ(t.fontName, "MS Sans Serif");
    EXPECT_EQ(t.fontPoints, 8);
    // The literal is split before "Communications" for a reason: a hex escape swallows every hex
    // digit that follows, and C is one, so joined up it would read \x09C instead of a tab and a C.
    // The S after the first tab is no hex digit and needs no split.
    const char note[] =
        "Note:\x0d\x09Set CAS SW-10 Scale to type 5\x0d\x0d\x09"
        "Communications to 9600 7 E 1";
    ExpectControls(
        t, {
               {ControlKind::Icon, -1, "", 11, 17, 20, 20, false},
               {ControlKind::Static, -1, "Copyright (C) 2026 posbench", 40, 25, 119, 8, false},
               {ControlKind::PushButton, 1, "OK", 178, 7, 50, 14, true},
               {ControlKind::Static, -1, "Valmora ", 40, 14, 121, 8, false},
               {ControlKind::Static, -1, note, 29, 56, 188, 39, false},
               {ControlKind::Static, -1, "* See The Scales Manual For Instructions.", 23, 98, 175,
                15, false},
           });
}

// A lower box than Valmora's, 55 units instead of 118, since the two instruction texts are absent.
// OK is the last control here but the third there, and it is 24 high instead of 14.
TEST(AboutTemplates, Corvane) {
    DialogTemplate t = posbench::shell::CorvaneAboutTemplate();
    EXPECT_EQ(t.id, 100u);
    EXPECT_EQ(t.caption, "About Corvane");
    EXPECT_EQ(t.cx, 235);
    EXPECT_EQ(t.cy, 55);
    ExpectControls(
        t, {
               {ControlKind::Icon, -1, "", 11, 17, 20, 20, false},
               {ControlKind::Static, -1, "Corvane Version 1.4", 40, 10, 119, 8, false},
               {ControlKind::Static, -1, "Copyright (C) 2026 posbench", 40, 25, 119, 8, false},
               {ControlKind::PushButton, 1, "OK", 178, 7, 50, 24, true},
           });
}

// A string missing from the table makes at() throw, which fails the test at once, whereas a wrong
// version field lets the remaining checks run.
TEST(ProgramResources, StringsAndVersionRecords) {
    ResourceSet v = posbench::shell::ValmoraCommonResources();
    ResourceSet c = posbench::shell::CorvaneCommonResources();
    EXPECT_EQ(v.strings.at(IDS_ABOUTBOX), "&About Valmora...");
    EXPECT_EQ(c.strings.at(IDS_ABOUTBOX), "&About Corvane...");
    EXPECT_EQ(v.version.fileVersion, "1.0.0.2");
    EXPECT_EQ(v.version.productVersion, "1.0.0.2");
    EXPECT_EQ(v.version.fileDescription, "Valmora MFC Application");
    EXPECT_EQ(v.version.internalName, "Valmora");
    EXPECT_EQ(v.version.originalFilename, "Valmora.EXE");
    EXPECT_EQ(v.version.productName, "Valmora Application");
    EXPECT_EQ(v.version.comments, "Use with NCI Scale");
    EXPECT_EQ(c.version.fileVersion, "1.0.0.1");
    EXPECT_EQ(c.version.productVersion, "1.0.0.1");
    EXPECT_EQ(c.version.fileDescription, "Corvane MFC Application");
    EXPECT_EQ(c.version.internalName, "Corvane");
    EXPECT_EQ(c.version.originalFilename, "Corvane.EXE");
    EXPECT_EQ(c.version.productName, "Corvane Application");
    EXPECT_EQ(c.version.comments, "");
}

// The About entry opens the box over the main dialog; OK, Esc and the close box all
// return to the main dialog unchanged.
TEST(AboutDialog, EachWayOfClosingReturnsToTheMainDialog) {
    RegisterResources(WithMainDialog(posbench::shell::CorvaneCommonResources(), kMainStyles));
    HeadlessDriver ui;
    CTestMainDlg dlg;
    ui.Open(dlg);
    // The order matters: the results checked by index at the end follow it, IDOK for the click and
    // Enter, IDCANCEL for Esc and the close box.
    const std::vector<std::function<void()>> ways = {
        [&] { ui.Click(IDOK); }, [&] { ui.PressEnter(); }, [&] { ui.PressEscape(); },
        [&] { ui.CloseBox(); }};
    for (const auto& close : ways) {
        // The script has to be in place before the system command, because the box opens and
        // closes within that call. 999 is the result for a box that the script leaves open, so it
        // can't be mistaken for IDOK or IDCANCEL.
        ui.ExpectDialog(IDD_ABOUTBOX, 999, [&] {
            EXPECT_EQ(ui.Caption(), "About Corvane");
            EXPECT_EQ(ui.Focus(), IDOK);
            close();
            // Inside the script this asks about the About box; the same call after the loop asks
            // about the main dialog, which must still be running.
            EXPECT_TRUE(ui.Ended());
        });
        ui.SysCommand(IDM_ABOUTBOX);
    }
    // Stops the test unless all four boxes were recorded, as the lines below index up to 3.
    ASSERT_EQ(ui.Dialogs().size(), 4u);
    EXPECT_EQ(ui.Dialogs()[0].result, IDOK);
    EXPECT_EQ(ui.Dialogs()[1].result, IDOK);
    EXPECT_EQ(ui.Dialogs()[2].result, IDCANCEL);
    EXPECT_EQ(ui.Dialogs()[3].result, IDCANCEL);
    EXPECT_THAT(ui.Dialogs()[0].controls,
                ElementsAre(Pair(-1, ""), Pair(-1, "Corvane Version 1.4"),
                            Pair(-1, "Copyright (C) 2026 posbench"), Pair(1, "OK")));
    // An empty list shows that Esc and the close box ended About alone and did not run on into the
    // main dialog's OnCancel.
    EXPECT_TRUE(dlg.m_calls.empty());
    EXPECT_FALSE(ui.Ended());
    EXPECT_EQ(ui.Caption(), "Corvane");
}

}  // namespace
