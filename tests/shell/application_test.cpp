// The application pattern: the main dialog runs modally as the main window, and the
// program ends whatever ended the dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/headless/test_driver.h"
#include "shell/dialog_app.h"
#include "shell/resource_ids.h"
#include "tests/shell/test_main_dialog.h"

namespace {

using namespace posbench::ui;
using posbench::ui::testing::HeadlessDriver;

// Differs from IDOK (1) and IDCANCEL (2), so the result tells a dialog the operator closed from
// one the script ran out on.
constexpr int kScriptEnded = 3;  // what the script ends a dialog with that nobody closed

// InitInstance passes on what RunMainDialog returns, and the tests call it directly, without a
// message loop around it.
class CTestApp : public CWinApp {
  public:
    BOOL InitInstance() override {
        AfxEnableControlContainer();
        Enable3dControls();
        return posbench::shell::RunMainDialog<CTestMainDlg>(*this);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

TEST(Application, RunsTheMainDialogAsMainWindowAndReturnsFalse) {
    RegisterResources(WithMainDialog(posbench::shell::ValmoraCommonResources(), kMainStyles));
    HeadlessDriver ui;
    CTestApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    // The last ending does nothing, so that round finishes with kScriptEnded and shows that the
    // return value doesn't depend on how the dialog closed.
    const std::vector<std::function<void()>> endings = {
        [&] { ui.Click(IDCANCEL); }, [&] { ui.PressEnter(); }, [&] { ui.CloseBox(); }, [] {}};
    for (const auto& end : endings) {
        ui.ExpectDialog(IDD_MAIN_DIALOG, kScriptEnded, [&] {
            // On failure this leaves only the script, not the test; the dialog then ends with
            // kScriptEnded.
            ASSERT_NE(AfxGetMainWnd(), nullptr);
            EXPECT_EQ(AfxGetMainWnd()->m_hWnd, ui.Dialog());
            end();
        });
        // In MFC, FALSE from InitInstance means that the program exits without entering its
        // message loop. The same app object serves all four rounds, so the main window has to be
        // cleared after each.
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(AfxGetMainWnd(), nullptr);
        EXPECT_TRUE(OpenDialogs().empty()) << "no window remains";
    }
    ASSERT_EQ(ui.Dialogs().size(), 4u);
    EXPECT_EQ(ui.Dialogs()[0].result, IDCANCEL);
    EXPECT_EQ(ui.Dialogs()[1].result, IDCANCEL);  // Enter pressed the focused EXIT
    EXPECT_EQ(ui.Dialogs()[2].result, IDCANCEL);
    EXPECT_EQ(ui.Dialogs()[3].result, kScriptEnded);
}

TEST(Application, MainDialogThatCannotBeCreatedEndsTheProgramToo) {
    RegisterResources(posbench::shell::ValmoraCommonResources());  // no template 102
    HeadlessDriver ui;
    CTestApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(ui.Dialogs().empty());
}

TEST(Application, HelpCommandReachesTheApplicationsHandler) {
    CTestApp app;
    LRESULT result = -1;
    // The low word carries the command id and the high word 0, as a menu sends it. Starting result
    // at -1 shows that the dispatch wrote the 0; id 1234 has no map entry and is reported as not
    // handled.
    EXPECT_TRUE(app.DispatchToMessageMap({WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0}, &result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(app.DispatchToMessageMap({WM_COMMAND, MAKEWPARAM(1234, 0), 0}, &result));
}

}  // namespace
