// A small dialog class on the framework, driven headless: message map dispatch,
// DDX_Control bindings, button clicks, combo selections, typed text, colour requests,
// system commands and scripted message boxes.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/framework.h"
#include "platform/ui/headless/test_driver.h"

namespace {

using namespace posbench::ui;
using posbench::ui::testing::HeadlessDriver;
using ::testing::ElementsAre;

constexpr UINT kFormTemplate = 102;
constexpr UINT kChildTemplate = 100;

// The dialog under test. Its handlers leave traces in public counters and in m_calls, which holds
// the order of events, so that tests can see which handlers ran and when.
class CFormDlg : public CDialog {
  public:
    CFormDlg() : CDialog(kFormTemplate) {}

    CButton m_btnGo;
    CComboBox m_cbSpeed;
    CEdit m_edOut;
    CStatic m_stLabel;
    // Must live as long as the dialog's window: OnCtlColor hands out its handle at each colour
    // request for the edit field.
    CBrush m_brRed;
    int m_nGoClicks = 0;
    int m_nSpeed = -1;
    int m_nEditChanges = 0;
    std::vector<std::string> m_calls;

  protected:
    // Ties the members to the template's controls by number. It runs from CDialog::OnInitDialog,
    // and until then the members have no window.
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, 1001, m_btnGo);
        DDX_Control(dx, 1002, m_cbSpeed);
        DDX_Control(dx, 1003, m_edOut);
        DDX_Control(dx, 1004, m_stLabel);
    }
    BOOL OnInitDialog() override {
        // Has to come first, since it binds m_cbSpeed. On an unbound combo box AddString does
        // nothing, and the list would stay empty.
        CDialog::OnInitDialog();
        // The box is sorted without regard to case, so the indexes do not follow this order: fast
        // is 0, Medium 1 and Slow 2.
        m_cbSpeed.AddString("Slow");
        m_cbSpeed.AddString("fast");
        m_cbSpeed.AddString("Medium");
        m_brRed.CreateSolidBrush(RGB(255, 0, 0));
        m_calls.push_back("init");
        // TRUE leaves the initial focus to the framework.
        return TRUE;
    }
    void OnCancel() override {
        // Noted before the base class ends the dialog.
        m_calls.push_back("cancel");
        CDialog::OnCancel();
    }
    afx_msg void OnGo() {
        ++m_nGoClicks;
        m_edOut.SetWindowText("went");
        // Repaints at once, so that the new text is shown before the message box holds up the
        // handler.
        m_edOut.UpdateWindow();
        MessageBox("Gone\nfor good", "Go", MB_ICONINFORMATION);
    }
    afx_msg void OnSelchangeSpeed() {
        int index = m_cbSpeed.GetCurSel();
        std::string text;
        // With no selection the index is CB_ERR, which is negative. The text then stays empty,
        // which clears the label and enables Go.
        if (index >= 0) m_cbSpeed.GetLBText(index, text);
        m_nSpeed = index;
        m_stLabel.SetWindowText(text.c_str());
        // Choosing Slow is how the tests obtain a disabled button.
        m_btnGo.EnableWindow(text != "Slow");
    }
    afx_msg void OnEditChange() { ++m_nEditChanges; }
    // Command 0x20 opens the child dialog and is finished here. All others must reach the base
    // class, which turns the close command into OnCancel.
    afx_msg void OnSysCommand(UINT id, LPARAM lParam) {
        m_calls.push_back("syscommand " + std::to_string(id));
        if (id == 0x20) {
            CDialog child(kChildTemplate);
            child.DoModal();
            return;
        }
        CDialog::OnSysCommand(id, lParam);
    }
    // Answers for the one edit field and leaves the other controls to the default. The text
    // background and the brush are both red, so the area behind the letters matches the rest of
    // the field.
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
        if (ctlColor == CTLCOLOR_EDIT && wnd->GetDlgCtrlID() == 1003) {
            dc->SetBkColor(RGB(255, 0, 0));
            dc->SetTextColor(RGB(255, 255, 255));
            return m_brRed;
        }
        return CDialog::OnCtlColor(dc, wnd, ctlColor);
    }

    DECLARE_MESSAGE_MAP()
};

// The afx_msg handlers are reached through these entries alone. OnInitDialog and OnCancel need
// none because they are virtual.
BEGIN_MESSAGE_MAP(CFormDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_CTLCOLOR()
ON_BN_CLICKED(1001, OnGo)
ON_CBN_SELCHANGE(1002, OnSelchangeSpeed)
ON_EN_CHANGE(1003, OnEditChange)
END_MESSAGE_MAP()

ResourceSet FormResources() {
    ResourceSet r;
    r.programName = "Form";
    DialogTemplate form;
    form.id = kFormTemplate;
    form.caption = "Form";
    form.cx = 200;
    form.cy = 100;
    // The order matters: Go is the first visible, enabled tab stop and so gets the initial focus.
    // There is no button with IDOK, which the test of Enter relies on.
    form.controls = {
        PushButton("Go", 1001, 10, 10, 50, 14),
        ComboBox(1002, 10, 30, 60, 60,
                 style::DropDown | style::Sorted | style::VScroll | style::TabStop),
        EditText(1003, 80, 30, 100, 40, style::MultiLine | style::Border | style::TabStop),
        LText("label", 1004, 10, 80, 100, 8),
        PushButton("Hidden", 1005, 120, 10, 50, 14, style::TabStop | style::Hidden),
        PushButton("Cancel", IDCANCEL, 120, 80, 50, 14),
    };
    DialogTemplate child;
    child.id = kChildTemplate;
    child.caption = "Child";
    child.cx = 100;
    child.cy = 40;
    child.controls = {LText("Inside", IDC_STATIC, 5, 5, 80, 8),
                      DefPushButton("OK", IDOK, 25, 20, 50, 14)};
    r.dialogs = {form, child};
    return r;
}

class HeadlessDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Registered before Open, which looks the form up by its number.
        RegisterResources(FormResources());
        ui.Open(dlg);
    }
    // Declared before dlg, so the driver outlives the dialog it drives.
    HeadlessDriver ui;
    CFormDlg dlg;
};

TEST_F(HeadlessDialogTest, InitialisesFromTheTemplateAndBindsControls) {
    EXPECT_EQ(ui.Caption(), "Form");
    EXPECT_THAT(dlg.m_calls, ElementsAre("init"));
    EXPECT_EQ(dlg.m_btnGo.GetDlgCtrlID(), 1001);
    EXPECT_EQ(ui.Text(1001), "Go");
    EXPECT_FALSE(ui.Visible(1005));
    // The focus goes to the first visible, enabled tab stop.
    EXPECT_EQ(ui.Focus(), 1001);
    // Sorted without regard to case.
    EXPECT_THAT(ui.Items(1002), ElementsAre("fast", "Medium", "Slow"));
    EXPECT_EQ(ui.Selection(1002), -1);
}

TEST_F(HeadlessDialogTest, ClickRunsTheHandlerAndItsMessageBoxIsRecorded) {
    // The box must be foreseen before the click, because it opens while Click is still running the
    // handler.
    ui.ExpectMessageBox("Go");
    ui.Click(1001);
    EXPECT_EQ(dlg.m_nGoClicks, 1);
    EXPECT_EQ(ui.Text(1003), "went");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].owner, dlg.m_hWnd);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "Gone\nfor good");
    // In the transcript below colours are printed as COLORREF values, with red in the low byte:
    // RGB(255, 0, 0) appears as 0x0000ff.
    EXPECT_EQ(ui.MessageBoxes()[0].type, MB_ICONINFORMATION);
    // The repaint happens before the box, with the colours the dialog chose.
    EXPECT_THAT(ui.Transcript(),
                ElementsAre("update 1003 text=\"went\" bk=0x0000ff fg=0xffffff brush=0x0000ff",
                            "box owner=102 caption=\"Go\" text=\"Gone\\nfor good\" type=0x40"));
}

// An item can be chosen by text or by index. "Slow" was added first but sits at 2 in the sorted
// list, and index 0 is "fast".
TEST_F(HeadlessDialogTest, SelectionChangeReadsTheChosenItem) {
    ui.SelectItem(1002, "Slow");
    EXPECT_EQ(dlg.m_nSpeed, 2);
    EXPECT_EQ(ui.Text(1004), "Slow");
    EXPECT_EQ(ui.Text(1002), "Slow");  // the edit field shows the item
    EXPECT_FALSE(ui.Enabled(1001));
    ui.SelectItem(1002, 0);
    EXPECT_EQ(ui.Text(1004), "fast");
    EXPECT_TRUE(ui.Enabled(1001));
}

// The edit field and the selection of a drop-down combo box are separate: after typing "Turbo"
// item 1 stays selected, and m_nSpeed shows that the handler did not run again.
TEST_F(HeadlessDialogTest, TypingNotifiesButChangesNoSelection) {
    ui.SelectItem(1002, 1);
    ui.Type(1002, "Turbo");
    EXPECT_EQ(ui.Text(1002), "Turbo");
    EXPECT_EQ(dlg.m_cbSpeed.GetCurSel(), 1);
    EXPECT_EQ(dlg.m_nSpeed, 1);
    ui.Type(1003, "abc");
    // Type puts in the whole text as one change, so three letters notify once.
    EXPECT_EQ(dlg.m_nEditChanges, 1);
    std::string text;
    dlg.m_edOut.GetWindowText(text);
    EXPECT_EQ(text, "abc");
}

TEST_F(HeadlessDialogTest, ColourRequestsGoThroughOnCtlColor) {
    ControlColours edit = ui.Colours(1003);
    EXPECT_EQ(edit.kind, CTLCOLOR_EDIT);
    EXPECT_EQ(edit.background, RGB(255, 0, 0));
    EXPECT_EQ(edit.text, RGB(255, 255, 255));
    EXPECT_EQ(edit.brush, static_cast<HBRUSH>(dlg.m_brRed));
    EXPECT_TRUE(edit.brushValid);
    // 0xFF in the low byte is red, since a COLORREF holds blue, green and red from high to low.
    EXPECT_EQ(edit.brushColour, 0x0000FFu);

    ControlColours label = ui.Colours(1004);  // default handling
    EXPECT_EQ(label.kind, CTLCOLOR_STATIC);
    EXPECT_EQ(label.background, kFaceColour);
    EXPECT_EQ(label.brush, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_TRUE(label.brushValid);
    EXPECT_EQ(label.brushColour, kFaceColour);
}

// A system with colours of its own (as Windows has): the default handling gives them,
// the dialog's own brushes stay its own, and the system's brushes are never deleted.
struct OwnColourSystem : posbench::ui::headless::HeadlessBackend {
    // Three distinct answers let a test tell which system colour was asked for; RGB(1, 2, 3) means
    // neither the button face nor the window.
    COLORREF SystemColour(int index) override {
        return index == COLOR_BTNFACE  ? RGB(240, 240, 240)
               : index == COLOR_WINDOW ? RGB(250, 250, 250)
                                       : RGB(1, 2, 3);
    }
};

TEST_F(HeadlessDialogTest, DefaultColoursAreTheSystemsOwn) {
    OwnColourSystem system;
    // Declared after system, so it is gone before the backend it refers to.
    const ScopedBackend installed(system);
    ControlColours label = ui.Colours(1004);
    EXPECT_EQ(label.background, RGB(240, 240, 240));
    EXPECT_EQ(label.text, RGB(1, 2, 3));
    EXPECT_EQ(label.brush, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(label.brushColour, RGB(240, 240, 240));
    EXPECT_EQ(SystemColourIndex(label.brush), COLOR_BTNFACE);
    // Deleting is refused, and the lookup that follows shows that the handle still stands for the
    // button face colour.
    EXPECT_FALSE(DeleteObject(label.brush));
    EXPECT_EQ(SystemColourIndex(label.brush), COLOR_BTNFACE);

    ControlColours edit = ui.Colours(1003);  // the dialog's own red brush
    EXPECT_EQ(edit.brush, static_cast<HBRUSH>(dlg.m_brRed));
    // -1 marks a brush that is not one of the system's.
    EXPECT_EQ(SystemColourIndex(edit.brush), -1);
}

// A solid brush paints with the 24 bits of its colour; the top byte, which is no part of
// an RGB colour, is dropped. A deleted brush has no colour.
TEST(SolidBrush, KeepsEveryBitOfItsColourAndNothingAbove) {
    struct Case {
        COLORREF asked, painted;
    };
    // The painted value is the asked one with the top 8 bits cleared: 0xA5ABCDEF becomes
    // 0x00ABCDEF, and 0xFF000000 becomes black.
    for (const Case& c : {Case{0x00FFFFFF, 0x00FFFFFF}, Case{0x00123456, 0x00123456},
                          Case{0xFF000000, 0x00000000}, Case{0xA5ABCDEF, 0x00ABCDEF}}) {
        SCOPED_TRACE(c.asked);
        const HBRUSH brush = CreateSolidBrush(c.asked);
        // Starts at a value no case paints, so the black result must have been written by
        // BrushColour.
        COLORREF colour = 1;
        EXPECT_TRUE(BrushColour(brush, &colour));
        EXPECT_EQ(colour, c.painted);
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_FALSE(BrushColour(brush, &colour));
        EXPECT_FALSE(DeleteObject(brush));
    }
}

// The script runs inside SysCommand, while the child's modal loop is active. During it the
// driver's calls go to the child, and they return to the form once the child has ended.
TEST_F(HeadlessDialogTest, SystemCommandOpensANestedModalDialogThatTheScriptEnds) {
    // Without this announcement the driver would report the child as an unexpected dialog.
    ui.ExpectDialog(kChildTemplate, IDOK, [&] {
        EXPECT_EQ(ui.Caption(), "Child");
        EXPECT_FALSE(dlg.IsWindowEnabled());  // the owner waits
        ui.PressEnter();                      // the default button: OK
    });
    ui.SysCommand(0x20);
    ASSERT_EQ(ui.Dialogs().size(), 1u);
    EXPECT_EQ(ui.Dialogs()[0].templateId, kChildTemplate);
    EXPECT_EQ(ui.Dialogs()[0].result, IDOK);
    // Recorded as number and text in template order, and still readable after the child is gone.
    EXPECT_THAT(ui.Dialogs()[0].controls,
                ElementsAre(std::pair<int, std::string>(IDC_STATIC, "Inside"),
                            std::pair<int, std::string>(IDOK, "OK")));
    EXPECT_TRUE(dlg.IsWindowEnabled());
    EXPECT_EQ(ui.Caption(), "Form");
}

// 61536 is 0xF060, the system's close command. It goes through OnSysCommand to the base class and
// from there to OnCancel, which explains the order of the calls.
TEST_F(HeadlessDialogTest, CloseBoxGivesTheCancelCommand) {
    ui.CloseBox();
    EXPECT_THAT(dlg.m_calls, ElementsAre("init", "syscommand 61536", "cancel"));
    EXPECT_TRUE(ui.Ended());
    EXPECT_EQ(ui.Result(), IDCANCEL);
}

// Escape reaches OnCancel directly, so no system command is recorded.
TEST_F(HeadlessDialogTest, EscapeGivesTheCancelCommand) {
    ui.PressEscape();
    EXPECT_THAT(dlg.m_calls, ElementsAre("init", "cancel"));
    EXPECT_EQ(ui.Result(), IDCANCEL);
}

// The driver fails a test on what no operator could do or no script foresaw.
TEST_F(HeadlessDialogTest, DriverFailsOnUnexpectedBoxesAndImpossibleActions) {
    // The handler has already run when the box is reported, so this click still counts. The later
    // clicks are refused before any handler, which is why the count ends at 1.
    EXPECT_NONFATAL_FAILURE(ui.Click(1001), "unexpected message box: caption \"Go\"");
    ui.SelectItem(1002, "Slow");  // disables Go
    EXPECT_NONFATAL_FAILURE(ui.Click(1001), "it is disabled");
    EXPECT_NONFATAL_FAILURE(ui.Click(1005), "it is hidden");
    EXPECT_NONFATAL_FAILURE(ui.Text(4711), "has no control 4711");
    EXPECT_NONFATAL_FAILURE(ui.SysCommand(0x20), "unexpected modal dialog 100");
    EXPECT_EQ(dlg.m_nGoClicks, 1);
}

// With the focus in the edit field and no OK button on the form, the result comes from the default
// command for Enter and not from a button.
TEST_F(HeadlessDialogTest, EnterWithoutAFocusedButtonGivesOk) {
    ui.SetFocus(1003);
    ui.PressEnter();
    EXPECT_TRUE(ui.Ended());
    EXPECT_EQ(ui.Result(), IDOK);
}

// The CFormDlg object outlives its window. Its members must drop their handles then, so that late
// calls have no effect and return plain values.
TEST_F(HeadlessDialogTest, ControlsAreUnboundWhenTheWindowGoes) {
    ui.Close();
    EXPECT_EQ(dlg.m_cbSpeed.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_cbSpeed.AddString("x"), 0);  // does nothing, crashes nothing
    EXPECT_EQ(dlg.m_cbSpeed.GetCurSel(), CB_ERR);
}

TEST(HeadlessDialog, MissingTemplateMakesDoModalFail) {
    // Replaces the resources an earlier test registered, so that template 4242 cannot be found.
    RegisterResources(ResourceSet{});
    HeadlessDriver ui;
    CDialog dlg(4242);
    EXPECT_EQ(dlg.DoModal(), -1);
}

}  // namespace
