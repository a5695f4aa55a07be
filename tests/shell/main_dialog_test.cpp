// The behaviour both main dialogs share: the About entry of the system menu, the
// About box on system commands 16 to 31, the window icons, painting while minimized
// and the drag icon.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/headless/test_driver.h"
#include "shell/resource_ids.h"
#include "tests/shell/test_main_dialog.h"

namespace {

using namespace posbench::ui;
using posbench::ui::testing::HeadlessDriver;

// ui is declared before dlg and so outlives it: the dialog is destroyed while the driver still
// exists.
class MainDialogTest : public ::testing::Test {
  protected:
    // Resources are registered before the dialog is built and opened. A test that calls this more
    // than once closes the open dialog first, because the assignment to dlg destroys the previous
    // object.
    void Start(ResourceSet resources) {
        RegisterResources(resources);
        dlg = std::make_unique<CTestMainDlg>();
        ui.Open(*dlg);
    }
    HeadlessDriver ui;
    std::unique_ptr<CTestMainDlg> dlg;
};

TEST_F(MainDialogTest, SystemMenuEndsWithSeparatorAndAboutEntry) {
    struct Case {
        ResourceSet resources;
        const char* entry;
    };
    const Case cases[] = {
        {posbench::shell::ValmoraCommonResources(), "&About Valmora..."},
        {posbench::shell::CorvaneCommonResources(), "&About Corvane..."},
    };
    for (const Case& c : cases) {
        Start(WithMainDialog(c.resources, kMainStyles));
        std::vector<MenuItem> menu = ui.SystemMenu();
        // Guards the index size() - 2 below, which would wrap around on a shorter menu.
        ASSERT_GE(menu.size(), 2u);
        EXPECT_EQ(menu[menu.size() - 2].flags, MF_SEPARATOR);
        EXPECT_EQ(menu.back().flags, MF_STRING);
        EXPECT_EQ(menu.back().id, 16u);
        EXPECT_EQ(menu.back().text, c.entry);
        ui.Close();
    }
}

TEST_F(MainDialogTest, MissingOrEmptyAboutStringLeavesTheMenuAlone) {
    // Both rounds expect the same: with no text for the entry the separator is left out as well,
    // so Close stays last.
    for (bool missing : {true, false}) {
        ResourceSet r = posbench::shell::ValmoraCommonResources();
        if (missing)
            r.strings.erase(IDS_ABOUTBOX);
        else
            r.strings[IDS_ABOUTBOX] = "";
        Start(WithMainDialog(r, kMainStyles));
        std::vector<MenuItem> menu = ui.SystemMenu();
        ASSERT_FALSE(menu.empty());
        EXPECT_EQ(menu.back().id, SC_CLOSE) << "missing=" << missing;
        EXPECT_EQ(ui.BigIcon(), dlg->m_hIcon);  // the rest still happens
        ui.Close();
    }
}

// The styles lack SystemMenu, so there is no menu to extend; the small icon must be set all the
// same.
TEST_F(MainDialogTest, NoSystemMenuNoAboutEntry) {
    Start(WithMainDialog(posbench::shell::ValmoraCommonResources(),
                         dialog_style::Caption | dialog_style::ModalFrame));
    EXPECT_TRUE(ui.SystemMenu().empty());
    EXPECT_NE(ui.SmallIcon(), nullptr);
}

TEST_F(MainDialogTest, ProgramIconIsBigAndSmallWindowIconAndDragIcon) {
    Start(WithMainDialog(posbench::shell::CorvaneCommonResources(), kMainStyles));
    ASSERT_NE(dlg->m_hIcon, nullptr);
    EXPECT_EQ(IconId(dlg->m_hIcon), 128u);
    // Compares handles, not just ids: one loaded icon serves as big, small and drag icon.
    EXPECT_EQ(ui.BigIcon(), dlg->m_hIcon);
    EXPECT_EQ(ui.SmallIcon(), dlg->m_hIcon);
    EXPECT_EQ(ui.QueryDragIcon(), dlg->m_hIcon);
    const IconResource* icon = IconOf(dlg->m_hIcon);
    ASSERT_EQ(icon->images.size(), 2u);
    EXPECT_EQ(icon->images[0].size, 32);
    EXPECT_EQ(icon->images[1].size, 16);
}

TEST_F(MainDialogTest, SystemCommandsSixteenToThirtyOneOpenAboutModally) {
    Start(WithMainDialog(posbench::shell::ValmoraCommonResources(), kMainStyles));
    // Windows keeps the low four bits of a system command for itself, and these sixteen ids differ
    // only there: 31 & 0xFFF0 is 16, just as 16 is.
    for (UINT id = 16; id <= 31; ++id) {
        ui.ExpectDialog(IDD_ABOUTBOX, IDOK, [&] {
            EXPECT_EQ(ui.Caption(), "About Valmora");
            EXPECT_FALSE(dlg->IsWindowEnabled()) << "the main dialog waits";
        });
        ui.SysCommand(id);
        // One box per command: id 16 makes the count 1, id 31 makes it 16.
        EXPECT_EQ(ui.Dialogs().size(), id - 15) << "id " << id;
        EXPECT_TRUE(dlg->IsWindowEnabled());
        EXPECT_FALSE(ui.Ended()) << "the main dialog goes on after About";
    }
}

TEST_F(MainDialogTest, OtherSystemCommandsGetTheSystemsOwnProcessing) {
    Start(WithMainDialog(posbench::shell::ValmoraCommonResources(), kMainStyles));
    // 15 and 32 lie just outside the About range, and 0x1010 shares its low byte with 16, so a
    // comparison of that byte alone would wrongly open the box.
    const UINT ids[] = {0, 15, 32, 0x1010, SC_MOVE, SC_MINIMIZE, SC_RESTORE, SC_KEYMENU};
    for (UINT id : ids) ui.SysCommand(id);
    EXPECT_TRUE(ui.Dialogs().empty());
    // 15 arrives as 0 because its low four bits are cleared; the other ids have none set and
    // arrive unchanged.
    EXPECT_THAT(
        ui.Headless().systemCommands,
        ::testing::ElementsAre(0u, 0u, 32u, 0x1010u, SC_MOVE, SC_MINIMIZE, SC_RESTORE, SC_KEYMENU));
    EXPECT_TRUE(dlg->m_calls.empty());
}

TEST_F(MainDialogTest, CloseFromTheSystemMenuTakesTheCancelPath) {
    Start(WithMainDialog(posbench::shell::ValmoraCommonResources(), kMainStyles));
    ui.SysCommand(SC_CLOSE);
    EXPECT_THAT(dlg->m_calls, ::testing::ElementsAre("OnCancel"));
    EXPECT_EQ(ui.Result(), IDCANCEL);
}

TEST_F(MainDialogTest, MinimizedWindowPaintsTheIconCentred) {
    Start(WithMainDialog(posbench::shell::ValmoraCommonResources(), kMainStyles));
    // Width and height follow the same formula. 37 gives 6 / 2 = 3 and 36 gives 5 / 2 = 2. Below
    // 32 the rounding shows: 30 gives -1 / 2 = 0 and 0 gives -31 / 2 = -15, where rounding down
    // would give -1 and -16.
    struct Case {
        int w, h, x, y;
    };
    // x = (w - 32 + 1) / 2, truncated toward zero.
    const Case cases[] = {
        {36, 36, 2, 2}, {37, 37, 3, 3}, {36, 37, 2, 3},     {32, 32, 0, 0},
        {33, 34, 1, 1}, {31, 30, 0, 0}, {10, 11, -10, -10}, {0, 1, -15, -15},
    };
    // Must come before the paints, since the icon is drawn only while the window is minimized.
    ui.SysCommand(SC_MINIMIZE);
    ASSERT_TRUE(ui.Iconic());
    for (const Case& c : cases) {
        ui.SetClientSize(c.w, c.h);
        ui.Paint();
        std::vector<PaintOp> ops = ui.PaintRecord();
        // Exactly two operations per paint, background first; in the reverse order the erase would
        // wipe out the icon.
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0].kind, PaintOp::Kind::EraseIconBackground);
        EXPECT_EQ(ops[1].kind, PaintOp::Kind::DrawIcon);
        EXPECT_EQ(ops[1].icon, dlg->m_hIcon);
        EXPECT_EQ(ops[1].x, c.x) << c.w << " x " << c.h;
        EXPECT_EQ(ops[1].y, c.y) << c.w << " x " << c.h;
    }
    // Still zero after all eight paints: the icon replaces the default painting and is not added
    // to it.
    EXPECT_EQ(ui.Headless().defaultPaints, 0);
}

TEST_F(MainDialogTest, WindowThatIsNotMinimizedPaintsAsUsual) {
    Start(WithMainDialog(posbench::shell::ValmoraCommonResources(), kMainStyles));
    ui.Paint();
    EXPECT_TRUE(ui.PaintRecord().empty());
    EXPECT_EQ(ui.Headless().defaultPaints, 1);
}

}  // namespace
