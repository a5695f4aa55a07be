// The program as a whole, headless: the application object runs the printer dialog
// modally and returns FALSE; the dialog carries the About entry and the program icon.
#include <gmock/gmock.h>

#include "printer/printer_app.h"
#include "tests/printer/dialog/printer_dialog_fixture.h"

namespace corvane_testing {
namespace {

TEST_F(PrinterDialogTest, ApplicationRunsThePrinterDialogAndEndsWithIt) {
    AddPort("COM3");
    ui.ExpectDialog(102, IDCANCEL, [&] {
        EXPECT_EQ(ui.Caption(), "Corvane");
        EXPECT_TRUE(ui.Enabled(IDC_COM3));
        ui.ExpectMessageBox("SERIAL COMM DATA");
        ui.Click(IDC_COM3);
        ui.Click(IDCANCEL);  // Exit closes the port it opened
    });
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(device.closeCalls, 1);
    EXPECT_FALSE(ThePrinterLink().IsOpen());
}

TEST_F(PrinterDialogTest, SystemMenuOpensTheAboutBox) {
    ui.Open(dlg);
    const auto menu = ui.SystemMenu();
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu.back().text, "&About Corvane...");
    EXPECT_EQ(menu.back().id, 16u);
    EXPECT_NE(ui.BigIcon(), nullptr);
    EXPECT_NE(ui.SmallIcon(), nullptr);

    ui.ExpectDialog(100, IDOK);
    ui.SysCommand(0x10);
    ASSERT_EQ(ui.Dialogs().size(), 1u);
    EXPECT_EQ(ui.Dialogs()[0].caption, "About Corvane");
    EXPECT_FALSE(ui.Ended());

    ui.CloseBox();  // the cancel path
    EXPECT_TRUE(ui.Ended());
    EXPECT_EQ(ui.Result(), IDCANCEL);
}

}  // namespace
}  // namespace corvane_testing
