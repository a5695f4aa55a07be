// Real windows under an X server (xvfb-run in the test script): a dialog built from a
// template, a click at a button's position in dialog units runs its handler, the
// handler's message box shows with its caption and Enter dismisses it. A screenshot
// of the screen with the box is kept as an artifact.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/fltk/fltk_backend.h"
#include "platform/ui/framework.h"
#include "tests/support/x_session.h"

namespace {

using namespace posbench::ui;
using namespace posbench::xsession;

// The button under test, in dialog units.
constexpr int kButtonX = 20, kButtonY = 30, kButtonW = 60, kButtonH = 20;
constexpr const char* kDialogCaption = "Window Test";
constexpr const char* kBoxCaption = "Pressed Caption";

// Wraps the real presenter to see what each box was asked to show.
class SeeingPresenter : public MessageBoxPresenter {
  public:
    explicit SeeingPresenter(MessageBoxPresenter* real) : m_real(real) {}
    int Present(const MessageBoxRequest& request) override {
        caption = request.caption;
        text = request.text;
        ++count;
        return m_real->Present(request);
    }
    std::string caption, text;
    int count = 0;

  private:
    MessageBoxPresenter* m_real;
};

class CClickDlg : public CDialog {
  public:
    CClickDlg() : CDialog(102) {}
    int m_nClicks = 0;
    int m_nBoxResult = 0;

  protected:
    afx_msg void OnPress() {
        ++m_nClicks;
        m_nBoxResult =
            MessageBox("The button was pressed.\nSecond line.", kBoxCaption, MB_ICONINFORMATION);
        EndDialog(IDOK);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickDlg, CDialog)
ON_BN_CLICKED(1001, OnPress)
END_MESSAGE_MAP()

ResourceSet ClickResources() {
    ResourceSet r;
    DialogTemplate d;
    d.id = 102;
    d.caption = kDialogCaption;
    d.cx = 200;
    d.cy = 120;
    d.controls = {
        GroupBox("Group", IDC_STATIC, 5, 5, 190, 80, style::Centered),
        PushButton("Press", 1001, kButtonX, kButtonY, kButtonW, kButtonH),
        LText("Line one\rLine two", IDC_STATIC, 100, 30, 80, 20),
        EditText(1002, 100, 55, 80, 14, style::Border | style::AutoHScroll | style::TabStop),
        PushButton("Cancel", IDCANCEL, 140, 98, 50, 14),
    };
    r.dialogs = {d};
    return r;
}

TEST(RealWindow, ClickRunsTheHandlerAndEnterClosesItsMessageBox) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    std::unique_ptr<Backend> backend = fltk::CreateFltkBackend();
    ASSERT_NE(backend, nullptr);
    const ScopedBackend installed(*backend);
    SeeingPresenter presenter(SetMessageBoxPresenter(nullptr));
    SetMessageBoxPresenter(&presenter);
    RegisterResources(ClickResources());

    const std::string shot = FreshArtifact("real_window_message_box.png");
    const std::string dialogShot = FreshArtifact("real_window_dialog.png");

    // The operator: an outside program that moves the mouse and presses keys.
    const DialogUnits units{fltk::DisplayScale()};
    const long clickX = units.X(kButtonX + kButtonW / 2);
    const long clickY = units.Y(kButtonY + kButtonH / 2);
    std::atomic<bool> boxSeen{false};
    std::thread operatorThread([&] {
        std::string dialog = FindWindow(kDialogCaption);
        if (dialog.empty()) return;
        TakeScreenshot(dialogShot, dialog, std::chrono::milliseconds(300));
        Click(dialog, clickX, clickY);
        std::string box = FindWindow(kBoxCaption);
        if (box.empty()) return;
        boxSeen = true;
        TakeScreenshot(shot, "", std::chrono::milliseconds(300));
        Focus(box, "key Return");
    });

    CClickDlg dlg;
    // However the operator fails, the test ends.
    Fl::add_timeout(
        40.0,
        [](void* data) {
            for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::first_window()) w->hide();
            static_cast<CClickDlg*>(data)->EndDialog(-2);
        },
        &dlg);
    INT_PTR result = dlg.DoModal();
    Fl::remove_timeout(nullptr, &dlg);
    operatorThread.join();

    EXPECT_TRUE(boxSeen) << "no window titled \"" << kBoxCaption << "\" appeared";
    EXPECT_EQ(dlg.m_nClicks, 1);
    EXPECT_EQ(presenter.count, 1);
    EXPECT_EQ(presenter.caption, kBoxCaption);
    EXPECT_EQ(dlg.m_nBoxResult, IDOK);
    EXPECT_EQ(result, IDOK) << "the handler ends the dialog after the box";
    EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    EXPECT_TRUE(std::filesystem::exists(dialogShot)) << dialogShot;

    SetMessageBoxPresenter(nullptr);
}

// A sorted combo box in a real window: the list shows item texts literally ("1/2" is
// no submenu), choosing an item gives CBN_SELCHANGE with that item, Tab goes from the
// combo's edit field straight to the next control, and Enter in an edit box gives OK.
class CComboDlg : public CDialog {
  public:
    CComboDlg() : CDialog(103) {}
    CComboBox m_cbList;
    CEdit m_edText;
    std::vector<std::string> m_chosen;
    std::string m_typed;

  protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 1002, m_cbList);
        DDX_Control(dx, 1003, m_edText);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (const char* item : {"2", "10", "a&b", "1", "1/2"}) m_cbList.AddString(item);
        return TRUE;
    }
    afx_msg void OnSelchangeList() {
        std::string text;
        m_cbList.GetLBText(m_cbList.GetCurSel(), text);
        m_chosen.push_back(text);
    }
    afx_msg void OnChangeText() { m_edText.GetWindowText(m_typed); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CComboDlg, CDialog)
ON_CBN_SELCHANGE(1002, OnSelchangeList)
ON_EN_CHANGE(1003, OnChangeText)
END_MESSAGE_MAP()

TEST(RealWindow, SortedComboShowsItemsLiterallyAndTabSkipsItsButton) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    std::unique_ptr<Backend> backend = fltk::CreateFltkBackend();
    ASSERT_NE(backend, nullptr);
    const ScopedBackend installed(*backend);
    ResourceSet r;
    DialogTemplate d;
    d.id = 103;
    d.caption = "Combo Test";
    d.cx = 160;
    d.cy = 90;
    d.controls = {
        ComboBox(1002, 10, 10, 60, 60,
                 style::DropDown | style::Sorted | style::VScroll | style::TabStop),
        EditText(1003, 10, 40, 80, 14, style::Border | style::AutoHScroll | style::TabStop),
        DefPushButton("OK", IDOK, 100, 70, 50, 14),
    };
    r.dialogs = {d};
    RegisterResources(r);
    const std::string shot = (ArtifactsDir() / "real_window_combo_list.png").string();

    const DialogUnits units{fltk::DisplayScale()};
    // The arrow at the right end of the combo's edit field (12 units high).
    const long arrowX = units.X(10 + 60) - 6;
    const long arrowY = units.Y(10 + 6);
    std::thread operatorThread([&] {
        std::string dialog = FindWindow("Combo Test");
        if (dialog.empty()) return;
        FocusAndClick(dialog, arrowX, arrowY);
        TakeScreenshot(shot, "", std::chrono::milliseconds(500));
        Shell("xdotool key Down Down Return");  // the second item: "1/2"
        Shell("sleep 0.3; xdotool windowfocus --sync " + dialog + " key Tab type xy");
        Shell("sleep 0.3; xdotool key Return");
    });
    CComboDlg dlg;
    Fl::add_timeout(
        40.0,
        [](void* data) {
            for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::first_window()) w->hide();
            static_cast<CComboDlg*>(data)->EndDialog(-2);
        },
        &dlg);
    INT_PTR result = dlg.DoModal();
    Fl::remove_timeout(nullptr, &dlg);
    operatorThread.join();

    EXPECT_EQ(dlg.m_chosen, std::vector<std::string>{"1/2"});
    EXPECT_EQ(dlg.m_typed, "xy") << "Tab did not reach the edit box";
    EXPECT_EQ(result, IDOK);
}

}  // namespace
