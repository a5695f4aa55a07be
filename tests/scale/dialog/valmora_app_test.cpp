// The whole program without a display: the application object runs the scale dialog
// from Valmora's resources, and the program ends however the dialog ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scale/scale_app.h"
#include "serial/serial_port.h"
#include "shell/resource_ids.h"
#include "tests/scale/dialog/valmora_fixture.h"

namespace {

// Runs the application object from start to finish with a nested About box and one weight request.
TEST_F(ValmoraTest, ProgramRunsTheScaleDialogAndEnds) {
    StartScale("COM3");
    // The steps are registered before InitInstance is called, because InitInstance runs the modal
    // dialog and returns only once it has ended. The checks in here therefore run while the dialog
    // is open.
    ui.ExpectDialog(IDD_MAIN_DIALOG, IDOK, [&] {
        EXPECT_EQ(ui.Caption(), "Valmora");
        EXPECT_EQ(AfxGetMainWnd()->m_hWnd, ui.Dialog());
        EXPECT_THAT(ui.Items(IDC_PORT), ::testing::ElementsAre("3"));
        EXPECT_EQ(ui.SystemMenu().back().text, "&About Valmora...");

        ui.ExpectDialog(IDD_ABOUTBOX, IDOK, [&] {
            EXPECT_EQ(ui.Caption(), "About Valmora");
            ui.PressEnter();
        });
        ui.SysCommand(IDM_ABOUTBOX);

        // OpenPort also expects the configuration box and dismisses it, so the dialog is free
        // again for GET WEIGHT.
        OpenPort("3");
        ui.Click(IDC_GET_WEIGHT);
        EXPECT_EQ(ui.Text(IDC_REPLY), kHexReply);
        ui.Click(IDCANCEL);
    });
    // In MFC a FALSE from InitInstance ends the program instead of starting the message loop.
    EXPECT_FALSE(theApp.InitInstance());
    // Dialogs are recorded in the order they opened: the main dialog comes first although the
    // About box closed before it.
    ASSERT_EQ(ui.Dialogs().size(), 2u);
    EXPECT_EQ(ui.Dialogs()[0].templateId, 102u);
    EXPECT_EQ(ui.Dialogs()[0].result, IDCANCEL);
    EXPECT_EQ(ui.Dialogs()[1].templateId, 100u);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    // TearDown has not run yet, so the port was closed by the program's own ending.
    EXPECT_FALSE(TheSerialPort().IsOpen());
}

TEST_F(ValmoraTest, ResourcesCarryTheProgramsNamesAndVersion) {
    const posbench::ui::ResourceSet r = ValmoraResources();
    EXPECT_EQ(r.strings.at(IDS_ABOUTBOX), "&About Valmora...");
    // FindIcon takes no resource set; it relies on the registration done in SetUp.
    ASSERT_NE(posbench::ui::FindIcon(128), nullptr);
    EXPECT_EQ(posbench::ui::FindIcon(128)->images.size(), 2u);
    EXPECT_EQ(r.version.fileVersion, "1.0.0.2");
    EXPECT_EQ(r.version.productVersion, "1.0.0.2");
    EXPECT_EQ(r.version.fileDescription, "Valmora MFC Application");
    EXPECT_EQ(r.version.internalName, "Valmora");
    EXPECT_EQ(r.version.originalFilename, "Valmora.EXE");
    EXPECT_EQ(r.version.productName, "Valmora Application");
    EXPECT_EQ(r.version.comments, "Use with NCI Scale");
    const posbench::ui::DialogTemplate* main = posbench::ui::FindDialogTemplate(IDD_MAIN_DIALOG);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->caption, "Valmora");
    // The window test scales its click positions by these same 320 x 297 units, so both must
    // change together.
    EXPECT_EQ(main->cx, 320);
    EXPECT_EQ(main->cy, 297);
    ASSERT_NE(posbench::ui::FindDialogTemplate(IDD_ABOUTBOX), nullptr);
}

}  // namespace
