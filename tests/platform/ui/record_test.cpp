// The driver's record keeps message boxes, sounds and program starts in the order a
// handler caused them, boxes with and without an owner alike.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/launch/launch.h"
#include "platform/sound/sound.h"
#include "platform/ui/framework.h"
#include "platform/ui/headless/test_driver.h"

namespace {

using namespace posbench::ui;
using posbench::ui::testing::HeadlessDriver;
using ::testing::ElementsAre;

// A click on the dialog's one button makes its handler play sounds, show message boxes and start a
// program, and the test reads them back from the driver, first as one ordered transcript and then
// as separate lists. The resources are registered before the dialog opens, and both boxes are
// announced before the click, because the handler has run to its end by the time Click returns.
class CNoisyDlg : public CDialog {
  public:
    CNoisyDlg() : CDialog(102) {}

  protected:
    afx_msg void OnNoise() {
        PlaySoundA("startsnd.wav", nullptr, SND_ASYNC);
        ::MessageBoxA(nullptr, "Port\r\nbusy", "Link", MB_ICONERROR);
        PlaySoundA("nocomm.wav", nullptr, SND_SYNC);
        MessageBox("Could Not Open COM4", "Communications Error KVD104", MB_OK);
        ShellExecuteA(nullptr, "open", "c:\\pos\\drovak.exe", "1", "c:\\pos", SW_HIDE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNoisyDlg, CDialog)
ON_BN_CLICKED(1000, OnNoise)
END_MESSAGE_MAP()

TEST(DriverRecord, KeepsBoxesSoundsAndStartsInOrder) {
    ResourceSet r;
    DialogTemplate t;
    t.id = 102;
    t.cx = 100;
    t.cy = 50;
    t.controls = {PushButton("Noise", 1000, 5, 5, 50, 14)};
    r.dialogs = {t};
    RegisterResources(r);
    HeadlessDriver ui;
    CNoisyDlg dlg;
    ui.Open(dlg);
    ui.ExpectMessageBox("Link");
    ui.ExpectMessageBox("Communications Error KVD104");
    ui.Click(1000);
    // Owners are written as the dialog's id (102) or as none, line ends as escapes, and the type
    // in hex: MB_ICONERROR is 0x10 and MB_OK is 0x0.
    EXPECT_THAT(ui.Transcript(),
                ElementsAre("sound startsnd.wav async",
                            "box owner=none caption=\"Link\" text=\"Port\\r\\nbusy\" type=0x10",
                            "sound nocomm.wav sync",
                            "box owner=102 caption=\"Communications Error KVD104\" "
                            "text=\"Could Not Open COM4\" type=0x0",
                            "launch open c:\\pos\\drovak.exe 1 dir=c:\\pos show=0"));
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[0].owner, nullptr);
    // The member MessageBox passes the dialog's own window as owner, unlike the global call with
    // its null owner.
    EXPECT_EQ(ui.MessageBoxes()[1].owner, dlg.m_hWnd);
    ASSERT_EQ(ui.Sounds().size(), 2u);
    EXPECT_EQ(ui.Sounds()[1].flags, SND_SYNC);
    ASSERT_EQ(ui.Launches().size(), 1u);
    EXPECT_EQ(ui.Launches()[0].parameters, "1");
}

}  // namespace
