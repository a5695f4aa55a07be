// Real windows under a window manager (openbox, started on the test's display for the
// test's length): a message box is a dialog of its owner's window (or of the main
// dialog's when it has no owner), not minimised or maximised, kept above its owner when
// the operator clicks another program; Ctrl+C copies it; the system menu's Move lets
// the manager move the window with the keys.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/fltk/fltk_backend.h"
#include "platform/ui/framework.h"
#include "tests/platform/ui/operator_run.h"
#include "tests/support/x_session.h"

namespace {

using namespace posbench::ui;
using namespace posbench::xsession;
using posbench::ui::testing::RealBackend;
using posbench::ui::testing::RunWithOperator;

constexpr const char* kOwnedCaption = "SERIAL COMM CONFIGURATION";

// A program in the background for at most `seconds`, ended when this object goes.
class Background {
  public:
    Background(const std::string& command, int seconds)
        : m_pid(Shell("(timeout " + std::to_string(seconds) + " " + command +
                      " >/dev/null 2>&1 & echo $!)")) {}
    ~Background() {
        if (!m_pid.empty()) Shell("kill " + m_pid + " 2>/dev/null; sleep 0.3");
    }

  private:
    std::string m_pid;
};

// xdotool's decimal window id as xprop writes it.
std::string HexId(const std::string& decimal) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", std::stoul(decimal));
    return text;
}

// Where a window stands in the manager's stacking order, bottom first; -1 if absent.
int StackingPlace(const std::string& decimal) {
    const std::string list = Shell("xprop -root _NET_CLIENT_LIST_STACKING");
    std::istringstream words(list.substr(list.find('#') + 1));
    std::string word;
    for (int place = 0; words >> word; ++place) {
        if (word.back() == ',') word.pop_back();
        if (word == HexId(decimal)) return place;
    }
    return -1;
}

// The name the running window manager gives itself; empty when none runs.
std::string ManagerName() {
    const std::string check = Shell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null");
    const std::size_t at = check.find("# ");
    if (at == std::string::npos) return "";
    const std::string name =
        Shell("xprop -id " + check.substr(at + 2) + " _NET_WM_NAME 2>/dev/null");
    const std::size_t quote = name.find('"');
    return quote == std::string::npos ? "" : name.substr(quote);
}

int WindowX(const std::string& window) {
    const std::string g = Shell("xdotool getwindowgeometry " + window);
    const std::size_t at = g.find("Position: ");
    return at == std::string::npos ? -1 : std::atoi(g.c_str() + at + 10);
}

class CManagerDlg : public CDialog {
  public:
    CManagerDlg() : CDialog(106) {}

  protected:
    afx_msg void OnOwned() { MessageBox("Baud Rate: 9600\nBits: 8", kOwnedCaption, MB_OK); }
    afx_msg void OnUnowned() { ::MessageBoxA(nullptr, "No owner", "Unowned Box", MB_OK); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CManagerDlg, CDialog)
ON_BN_CLICKED(1001, OnOwned)
ON_BN_CLICKED(1002, OnUnowned)
END_MESSAGE_MAP()

TEST(WindowManager, MessageBoxesAreDialogsOfTheirOwnerAndMoveUsesTheManager) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    ASSERT_FALSE(Shell("command -v openbox").empty()) << "openbox is not installed";
    ASSERT_EQ(ManagerName(), "") << "a window manager already runs on this display";
    Background openbox("openbox --sm-disable", 90);
    ASSERT_TRUE(WaitFor([] { return ManagerName() == "\"Openbox\""; })) << "openbox did not start";

    RealBackend backend;
    ASSERT_TRUE(backend.Ready());
    ResourceSet r;
    DialogTemplate d;
    d.id = 106;
    d.caption = "Manager Test";
    d.cx = 200;
    d.cy = 100;
    d.styles = dialog_style::Caption | dialog_style::SystemMenu | dialog_style::ModalFrame;
    d.controls = {
        PushButton("Owned", 1001, 10, 10, 60, 14),
        PushButton("Unowned", 1002, 10, 30, 60, 14),
        PushButton("Cancel", IDCANCEL, 140, 80, 50, 14),
    };
    r.dialogs = {d};
    RegisterResources(r);
    const std::string shot = FreshArtifact("window_manager_message_box.png");

    std::string dialog, owned, ownedProps, copied, unowned, unownedTransient;
    int boxOverDialogAfterOther = 0, boxOverDialogAfterBack = 0, otherOverDialog = 0;
    int xBefore = -1, xAfter = -1;
    CManagerDlg dlg;
    INT_PTR result = RunWithOperator(dlg, [&] {
        dialog = FindWindow("Manager Test");
        if (dialog.empty()) return;
        Shell("xdotool windowactivate --sync " + dialog + "; sleep 0.3; xdotool key space");
        owned = FindWindow(kOwnedCaption);
        if (owned.empty()) return;
        Shell("sleep 0.5");
        ownedProps = Shell("xprop -id " + owned +
                           " WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS "
                           "_NET_WM_ALLOWED_ACTIONS");
        TakeScreenshot(shot);
        Shell("xdotool windowactivate --sync " + owned + "; sleep 0.2; xdotool key ctrl+c");
        copied = Shell("sleep 0.3; timeout 5 xclip -o -selection clipboard");
        {
            // The operator clicks another program, then the owner dialog again.
            Background other("xmessage -title 'Other Tool' -geometry +0+0 'another program'", 60);
            const std::string otherWindow = FindWindow("Other Tool");
            Click(otherWindow, 20, 20);
            Shell("sleep 0.5");
            otherOverDialog = StackingPlace(otherWindow) - StackingPlace(dialog);
            boxOverDialogAfterOther = StackingPlace(owned) - StackingPlace(dialog);
            Click(dialog, 5, 5);
            Shell("sleep 0.5");
            boxOverDialogAfterBack = StackingPlace(owned) - StackingPlace(dialog);
        }
        Shell("xdotool windowactivate --sync " + owned + "; sleep 0.2; xdotool key Return");
        Shell("sleep 0.5; xdotool windowactivate --sync " + dialog + "; sleep 0.2");
        Shell("xdotool key Tab space");
        unowned = FindWindow("Unowned Box");
        if (unowned.empty()) return;
        unownedTransient = Shell("xprop -id " + unowned + " WM_TRANSIENT_FOR");
        Shell("xdotool windowactivate --sync " + unowned + "; sleep 0.2; xdotool key Return");
        // Move from the system menu (its first entry), then the arrows and Enter. Alt+Space
        // is the manager's own window menu here: the dialog's opens on a right click.
        Shell("sleep 0.5; xdotool windowactivate --sync " + dialog + "; sleep 0.2");
        xBefore = WindowX(dialog);
        Click(dialog, 250, 120, 3);
        // The keys go to the menu only once it is open; early, they would leave it open.
        if (!WaitFor(MenuShown, 10)) return;
        Shell("xdotool key Down Return");
        WaitFor([] { return !MenuShown(); }, 10);
        Shell("sleep 0.5");  // the manager takes the keyboard for the move
        Shell("xdotool key Right Right Right Right Right Right Right Right; sleep 0.2");
        Shell("xdotool key Return; sleep 0.5");
        xAfter = WindowX(dialog);
        Shell("xdotool windowactivate --sync " + dialog + "; sleep 0.2; xdotool key Escape");
    });

    ASSERT_FALSE(dialog.empty());
    ASSERT_FALSE(owned.empty()) << "no box titled " << kOwnedCaption;
    EXPECT_NE(ownedProps.find("WM_TRANSIENT_FOR(WINDOW): window id # " + HexId(dialog)),
              std::string::npos)
        << ownedProps;
    EXPECT_NE(ownedProps.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG"),
              std::string::npos)
        << ownedProps;
    // Functions move and close; decorations border, title and menu: no other buttons.
    EXPECT_NE(ownedProps.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0"),
              std::string::npos)
        << ownedProps;
    EXPECT_EQ(ownedProps.find("MAXIMIZE"), std::string::npos) << ownedProps;
    EXPECT_EQ(copied,
              "---------------------------\n"
              "SERIAL COMM CONFIGURATION\n"
              "---------------------------\n"
              "Baud Rate: 9600\n"
              "Bits: 8\n"
              "---------------------------\n"
              "OK   \n"
              "---------------------------");
    EXPECT_GT(otherOverDialog, 0) << "the click did not raise the other program";
    EXPECT_GT(boxOverDialogAfterOther, 0) << "the box fell below its owner";
    EXPECT_GT(boxOverDialogAfterBack, 0) << "the box fell below its owner";
    ASSERT_FALSE(unowned.empty()) << "no unowned box";
    EXPECT_NE(unownedTransient.find(HexId(dialog)), std::string::npos) << unownedTransient;
    EXPECT_GT(xAfter, xBefore) << "Move and the arrows did not move the window";
    EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
