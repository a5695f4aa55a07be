// The command buttons on an open port: the bytes each sends, Barcode Pos, Emphasize,
// the print jobs with their sounds and failure boxes, the drawer buttons and Update
// Status.
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/launch/system_launcher.h"
#include "printer/receipt_clock.h"
#include "tests/printer/dialog/printer_dialog_fixture.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/scoped_env.h"

namespace corvane_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Buttons of the printer dialog are clicked through the headless driver, and the tests compare
// what reaches the recording device with what the operator sees or hears. The device's writes and
// the driver's record are separate, so each test checks the one its button should touch and often
// that the other stays empty. Opening the port may leave traces of its own, so tests that count
// writes clear the device or attach their hooks after it. Link and dialog keep state between
// clicks, which makes the order of presses part of the expected bytes.
struct ButtonCase {
    int id;
    Bytes sent;
};

TEST_F(PrinterDialogTest, CommandButtonsSendTheirCommands) {
    OpenDialogOnCom3();
    // In this order from a fresh link: each ESC ! carries every mode bit held so far.
    const ButtonCase presses[] = {
        {IDC_DOUBLE_HIGH_ON, {0x1B, 0x21, 0x10}},
        {IDC_DOUBLE_WIDE_ON, {0x1B, 0x21, 0x30}},
        {IDC_FONT_8X16, {0x1B, 0x21, 0x31}},
        {IDC_DOUBLE_HIGH_OFF, {0x1B, 0x21, 0x21}},
        {IDC_DOUBLE_WIDE_OFF, {0x1B, 0x21, 0x01}},
        {IDC_FONT_12X24, {0x1B, 0x21, 0x00}},
        {IDC_DOUBLE_STRIKE, {0x1B, 0x47, 0x01}},
        {IDC_DOUBLE_STRIKE, {0x1B, 0x47, 0x01}},  // there is no "off"
        {IDC_INIT_PRINTER, {0x1B, 0x40}},
        {IDC_CUT, {0x1D, 0x56, 0x01}},
        {IDC_LINE_FEED, {0x0A, 0x0D}},
    };
    for (const ButtonCase& press : presses) {
        SCOPED_TRACE(press.id);
        // Cleared for each press, so the check also proves that one click makes exactly one write.
        device.writes.clear();
        ui.Click(press.id);
        EXPECT_THAT(Writes(), ElementsAre(press.sent));
    }
    device.writes.clear();
    ui.Click(IDC_PRINT_BARCODE);
    // One click makes three writes: digits position 3, the DC2 setting 1, then the barcode in
    // system 2 with its 13 digits and closing zero.
    EXPECT_THAT(Writes(), ElementsAre(Bytes{0x1D, 0x48, 0x03}, Bytes{0x12, 0x3A, 0x01},
                                      Bytes{0x1D, 0x6B, 0x02, '1', '2', '3', '4', '5', '6', '7',
                                            '8', '9', '0', '1', '2', '3', 0x00}));
    device.writes.clear();
    ui.Click(IDC_GET_READ);  // has no action
    EXPECT_THAT(device.writes, IsEmpty());
    EXPECT_THAT(ui.Transcript(), IsEmpty());
    EXPECT_THAT(ui.MessageBoxes(), IsEmpty());
}

TEST_F(PrinterDialogTest, EmphasizeTurnsEmphasisOnThenOff) {
    OpenDialogOnCom3();
    // Double height is on first to show that emphasis adds and removes only its own bit: 0x10,
    // 0x18, 0x10.
    ui.Click(IDC_DOUBLE_HIGH_ON);
    device.writes.clear();
    ui.Click(IDC_EMPHASIZE);
    ui.Click(IDC_EMPHASIZE);
    EXPECT_THAT(Writes(), ElementsAre(Bytes{0x1B, 0x21, 0x18}, Bytes{0x1B, 0x21, 0x10}));
}

Bytes HriPosition(BYTE n) {
    return {0x1D, 0x48, n};
}

TEST_F(PrinterDialogTest, BarcodePosStepsThroughTheFourPositionsFromTwo) {
    OpenDialogOnCom3();
    // The counter starts at 2 and moves before it is sent, so the first press gives 3 and the next
    // wraps to 0. Six presses go past the wrap twice.
    for (int i = 0; i < 6; ++i) ui.Click(IDC_BARCODE_POS);
    EXPECT_THAT(Writes(), ElementsAre(HriPosition(3), HriPosition(0), HriPosition(1),
                                      HriPosition(2), HriPosition(3), HriPosition(0)));
}

TEST_F(PrinterDialogTest, BarcodePosAndCutWithNoPortMoveTheCounterAndSendNothing) {
    // The port exists but is not opened yet, so the dialog has no link to write to.
    AddPort("COM3");
    ui.Open(dlg);
    ui.Click(IDC_BARCODE_POS);  // 3
    ui.Click(IDC_BARCODE_POS);  // 0
    ui.Click(IDC_CUT);
    EXPECT_THAT(device.writes, IsEmpty());

    ui.ExpectMessageBox("SERIAL COMM DATA");
    ui.Click(IDC_COM3);
    // Drops whatever opening the port wrote, leaving only the next press.
    device.writes.clear();
    ui.Click(IDC_BARCODE_POS);
    // The two presses without a port counted: 2 went to 3, then 0, so this one sends 1.
    EXPECT_THAT(Writes(), ElementsAre(HriPosition(1)));
}

TEST_F(PrinterDialogTest, PrintSampleSendsTheReviewedReceipt) {
    {
        // The clock stays fixed while the receipt is printed, so that its bytes can match a stored
        // file on any day.
        posbench::testing::FixedClock clock;
        OpenDialogOnCom3();
        ui.Click(IDC_PRINT_SAMPLE);
    }

    const Bytes golden = posbench::printer::testing::ReadGolden("sample_receipt.bin");
    // Tells a missing file apart from a wrong receipt.
    ASSERT_FALSE(golden.empty()) << "tests/golden/sample_receipt.bin is missing";
    EXPECT_EQ(device.Stream(), golden);
    EXPECT_THAT(ui.Transcript(), IsEmpty());  // no sound, no box
}

TEST_F(PrinterDialogTest, BarberPolePlaysItsSoundToTheEndBeforePrinting) {
    OpenDialogOnCom3();
    std::vector<size_t> soundsAtWrite;
    // Notes at each write how many sounds were already recorded. It is set after the port is open,
    // so only the writes of the print job are counted.
    device.beforeWrite = [&] { soundsAtWrite.push_back(ui.Sounds().size()); };

    ui.Click(IDC_PRINT_BARBER_POLE);

    ASSERT_EQ(ui.Sounds().size(), 1u);
    EXPECT_EQ(ui.Sounds()[0].name, "ps.wav");
    EXPECT_EQ(ui.Sounds()[0].flags, SND_SYNC);
    ASSERT_EQ(soundsAtWrite.size(), 17u);  // 16 lines and the cut
    // The sound was on record before the first line went out. SND_SYNC makes the call return only
    // when the sound has ended, so printing waits for it.
    EXPECT_EQ(soundsAtWrite.front(), 1u);
    EXPECT_EQ(Writes().back(), (Bytes{0x1D, 0x56, 0x01}));
    EXPECT_THAT(ui.MessageBoxes(), IsEmpty());
}

struct WriteFailureCase {
    int button;
    const char* caption;
    const char* text;
    std::vector<std::string> sounds;
};

TEST_F(PrinterDialogTest, RefusedWritesOfBarberPoleAndLineFeedAreReported) {
    const WriteFailureCase cases[] = {
        {IDC_PRINT_BARBER_POLE, "SEND ERROR", "Failed to Send to COM Port", {"ps.wav"}},
        {IDC_LINE_FEED, "ERROR SENDING", "Failded to send Line Feed", {}},
    };
    OpenDialogOnCom3();
    // Set only after the port has opened normally; from here on each write fails.
    device.refuseAll = true;
    for (const WriteFailureCase& c : cases) {
        SCOPED_TRACE(c.caption);
        ui.ClearRecord();
        device.writes.clear();
        ui.ExpectMessageBox(c.caption);
        ui.Click(c.button);
        // Refused writes are recorded too, so a count of one shows that the job stopped at the
        // first failure.
        EXPECT_EQ(device.writes.size(), 1u);  // nothing after the refused write
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].text, c.text);
        EXPECT_EQ(ui.MessageBoxes()[0].type, MB_ICONINFORMATION);
        EXPECT_EQ(ui.MessageBoxes()[0].owner, dlg.m_hWnd);
        std::vector<std::string> sounds;
        for (const auto& s : ui.Sounds()) sounds.push_back(s.name);
        EXPECT_EQ(sounds, c.sounds);
    }
    // The other jobs report nothing in the dialog.
    ui.ClearRecord();
    // Writes are still refused here, so the empty transcript shows that these jobs fail without a
    // box or a sound.
    ui.Click(IDC_PRINT_SAMPLE);
    ui.Click(IDC_PRINT_BARCODE);
    ui.Click(IDC_FONT_8X16);
    EXPECT_THAT(ui.Transcript(), IsEmpty());
}

TEST_F(PrinterDialogTest, DrawerButtonsStartTheDrawerProgramWithTheirNumber) {
    OpenDialogOnCom3();
    ui.Click(IDC_DRAWER1);
    ui.Click(IDC_DRAWER2);
    EXPECT_THAT(ui.Transcript(),
                ElementsAre("launch open c:\\pos\\drovak.exe 1 dir=c:\\pos show=0",
                            "launch open c:\\pos\\drovak.exe 2 dir=c:\\pos show=0"));
    ASSERT_EQ(ui.Launches().size(), 2u);
    // The program is started without an owner window, although a dialog button asked for it.
    EXPECT_EQ(ui.Launches()[0].owner, nullptr);
    EXPECT_THAT(device.writes, IsEmpty());
}

TEST_F(PrinterDialogTest, DrawerButtonsWithTheProgramMissingReportNothing) {
    const std::string driveC = ns.root + "/drive_c";
    std::filesystem::create_directories(driveC);
    // Declared outside the block below, so drive C points to the empty directory for as long as
    // the real launcher is in use.
    const posbench::testing::ScopedEnv driveCEnv("POSBENCH_DRIVE_C", driveC);
    {
        // The real launcher, which finds no program under this drive C.
        const posbench::launch::ScopedProgramLauncher real(posbench::launch::SystemLauncher());
        OpenDialogOnCom3();

        ui.Click(IDC_DRAWER1);
        ui.Click(IDC_DRAWER2);
    }
    EXPECT_THAT(ui.Transcript(), IsEmpty());
    EXPECT_THAT(device.writes, IsEmpty());
    // The failed starts leave the function buttons enabled and the status field empty.
    EXPECT_THAT(EnabledOf(kFunctionButtons), ::testing::ElementsAreArray(kFunctionButtons));
    EXPECT_EQ(ui.Text(IDC_DRAWER_STATUS), "");
}

TEST_F(PrinterDialogTest, UpdateStatusAlwaysShowsDrawerClosed) {
    OpenDialogOnCom3();
    ui.Click(IDC_UPDATE_STATUS);
    EXPECT_EQ(ui.Text(IDC_DRAWER_STATUS), "Cash Drawer Closed");
    // Text typed over the status is replaced by the next update, and a drawer start in between
    // does not change what is shown.
    ui.Type(IDC_DRAWER_STATUS, "typed by the operator");
    ui.Click(IDC_DRAWER1);
    ui.Click(IDC_UPDATE_STATUS);
    EXPECT_EQ(ui.Text(IDC_DRAWER_STATUS), "Cash Drawer Closed");
    EXPECT_THAT(ui.Transcript(),
                ElementsAre("sound DrawerClose.wav sync", ::testing::StartsWith("launch "),
                            "sound DrawerClose.wav sync"));
    // No write goes to the printer, so the status text does not come from a query to it.
    EXPECT_THAT(device.writes, IsEmpty());
}

}  // namespace
}  // namespace corvane_testing
