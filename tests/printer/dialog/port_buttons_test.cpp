// The port buttons, Close Port and Exit: which buttons the present ports enable, what a
// successful and a failed open do, the busy texts, and the three states of the dialog.
#include <gmock/gmock.h>

#include "tests/printer/dialog/printer_dialog_fixture.h"

namespace corvane_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Every control an operator can use: buttons, edit boxes and the combo box.
std::vector<int> EnabledVisibleInputs(const HeadlessDriver& ui) {
    // The filter keeps the driver's order, so callers can compare the result with ElementsAre,
    // which checks order as well as content.
    std::vector<int> ids;
    for (int id : ui.EnabledVisibleControls())
        if (id != IDC_STATIC && id != IDC_VERSION) ids.push_back(id);
    return ids;
}

// No AddPort call comes first, so the private namespace is empty and the start-up refresh finds no
// port to enable.
TEST_F(PrinterDialogTest, StartUpWithNoPortsLeavesOnlyTheAlwaysOnControls) {
    ui.Open(dlg);

    EXPECT_THAT(EnabledVisibleInputs(ui), ElementsAre(IDCANCEL, IDC_DRAWER_STATUS, IDC_CARD_DATA,
                                                      IDC_CLOSE_PORT, IDC_CUT, IDC_BARCODE_POS));
    // LPT1 is enabled but stays hidden; the printer list and OK stay hidden.
    EXPECT_TRUE(ui.Enabled(IDC_LPT1));
    EXPECT_FALSE(ui.Visible(IDC_LPT1));
    EXPECT_FALSE(ui.Visible(IDC_PRINTER));
    EXPECT_FALSE(ui.Visible(IDOK));
    EXPECT_THAT(ui.Transcript(), ElementsAre("sound welcom98.wav async"));
    EXPECT_THAT(device.writes, IsEmpty());
    EXPECT_EQ(ThePrinterLink().m_bPortSelected, 0);
    // A depth other than 0 would mean that start-up left a wait cursor on.
    EXPECT_EQ(ui.Headless().waitCursorDepth, 0);
}

// "Version Zadar IDF Jan  6 2011 14:07:09": month, day padded with a space, year, time.
bool IsVersionLine(const std::string& text) {
    const std::string prefix = "Version Zadar IDF ";
    // One form character stands for one text character: '9' takes a digit, '_' a digit or a space,
    // and a space or colon only itself. With the 18-character prefix the whole line is 38
    // characters.
    const std::string form = "Aaa _9 9999 99:99:99";
    // The length is compared first, so the indexing in the loop below stays inside the text.
    if (text.size() != prefix.size() + form.size() || text.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string month = text.substr(prefix.size(), 3);
    if (std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(month) % 3 != 0) return false;
    // Starts at 3, just past the month's letters. In "Jan  6 2011" the '_' meets the padding space
    // and the '9' after it meets the 6; in "Jan 16 2011" they meet 1 and 6.
    for (size_t i = 3; i < form.size(); ++i) {
        const char c = text[prefix.size() + i];
        const bool digit = c >= '0' && c <= '9';
        if (form[i] == '9' && !digit) return false;
        if (form[i] == '_' && !digit && c != ' ') return false;
        if ((form[i] == ' ' || form[i] == ':') && c != form[i]) return false;
    }
    return true;
}

TEST_F(PrinterDialogTest, VersionLineShowsTheBuildDateAndTime) {
    ui.Open(dlg);
    EXPECT_PRED1(IsVersionLine, ui.Text(IDC_VERSION));
    // These two lines check the matcher itself on fixed text, since the real build date changes.
    EXPECT_TRUE(IsVersionLine("Version Zadar IDF Jan  6 2011 14:07:09"));
    // The trailing space makes this 39 characters instead of 38, so the length test rejects it.
    // The day "06" would pass, because '_' takes any digit.
    EXPECT_FALSE(IsVersionLine("Version Zadar IDF Jan 06 2011 14:07:09 "));
}

// One start-up: the names registered beforehand and the COM buttons that must then be enabled. The
// ids are listed in button order, not in order of registration, because EnabledOf walks
// kComButtons from COM1 to COM6.
struct PortListCase {
    std::vector<std::string> present;
    std::vector<int> enabled;
};

TEST_F(PrinterDialogTest, PresentPortsEnableOnlyTheirButtonsOneToSix) {
    // The cases cover numbers outside 1 to 6, names registered out of order and a lower-case name.
    // With COM6, COM2, COM10, COM5 and COM4 present, COM10 has no button and the rest come out as
    // 2, 4, 5, 6.
    const PortListCase cases[] = {
        {{"COM1", "COM3"}, {IDC_COM1, IDC_COM3}},
        {{"COM7", "COM12", "COM0"}, {}},
        {{"COM6", "COM2", "COM10", "COM5", "COM4"}, {IDC_COM2, IDC_COM4, IDC_COM5, IDC_COM6}},
        {{"com1", "LPT1"}, {IDC_COM1}},
    };
    for (const PortListCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.present));
        // Ports of the previous case are still registered, as the fixture holds them until the
        // test ends. Left in place, they would enable buttons this case does not expect.
        for (const std::string& name : posbench::comm::ListDevices())
            posbench::comm::UnregisterDevice(name);
        for (const std::string& name : c.present) AddPort(name);
        // Each case needs a start-up of its own, so it builds a new dialog and closes it at the
        // end of the pass; the fixture's dlg is not opened here.
        CPrinterDlg dialog;
        ui.Open(dialog);
        EXPECT_THAT(EnabledOf(kComButtons), ElementsAreArray(c.enabled));
        EXPECT_THAT(EnabledOf(kFunctionButtons), IsEmpty());
        ui.Close();
    }
}

TEST_F(PrinterDialogTest, ClosePortWithNothingOpenListsThePortsAgain) {
    AddPort("COM1");
    ui.Open(dlg);
    ASSERT_THAT(EnabledOf(kComButtons), ElementsAre(IDC_COM1));
    AddPort("COM2");  // plugged in since start-up

    // Registering COM2 is not announced to the open dialog; this click is what makes it read the
    // port list again.
    ui.Click(IDC_CLOSE_PORT);

    EXPECT_THAT(EnabledOf(kComButtons), ElementsAre(IDC_COM1, IDC_COM2));
    // No port is selected, so the button only refreshes and must not reach the device's close
    // call.
    EXPECT_EQ(device.closeCalls, 0);
    EXPECT_THAT(device.writes, IsEmpty());
    EXPECT_THAT(ui.MessageBoxes(), IsEmpty());
}

// One port button with the device name it opens and the dialog's own report when that fails. The
// title number is 100 plus the COM number, so COM4 gives KVD104; LPT1 takes KVD100.
struct PortButton {
    int id;
    const char* name;
    const char* failureText;
    const char* failureTitle;
};

const PortButton kPortButtons[] = {
    {IDC_LPT1, "LPT1", "Could Not Open LPT1", "Communications Error KVD100"},
    {IDC_COM1, "COM1", "Could Not Open COM1", "Communications Error KVD101"},
    {IDC_COM2, "COM2", "Could Not Open COM2", "Communications Error KVD102"},
    {IDC_COM3, "COM3", "Could Not Open COM3", "Communications Error KVD103"},
    {IDC_COM4, "COM4", "Could Not Open COM4", "Communications Error KVD104"},
    {IDC_COM5, "COM5", "Could Not Open COM5", "Communications Error KVD105"},
    {IDC_COM6, "COM6", "Could Not Open COM6", "Communications Error KVD106"},
};

// LPT1 is hidden, so an operator cannot press it; its notification is sent directly.
void Press(HeadlessDriver& ui, int id) {
    if (id == IDC_LPT1)
        ui.Notify(id, BN_CLICKED);
    else
        ui.Click(id);
}

TEST_F(PrinterDialogTest, EveryPortButtonOpensItsPortAndExitThenClosesIt) {
    // The COM buttons must be enabled before Click can use them, hence six registered ports. LPT1
    // needs none: its button is enabled without a port, and the recording device answers the open.
    for (const std::string name : {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}) AddPort(name);
    for (const PortButton& button : kPortButtons) {
        SCOPED_TRACE(button.name);
        CPrinterDlg dialog;
        ui.Open(dialog);
        // Gives the card box some content, so that the empty text checked below shows that the
        // open cleared it.
        ui.Type(IDC_CARD_DATA, "old card data");
        // Drops the welcome sound, so entry 0 of the transcript is the button's own sound. The
        // device serves every pass, so its writes and close count are reset too.
        ui.ClearRecord();
        device.writes.clear();
        device.closeCalls = 0;

        ui.ExpectMessageBox("SERIAL COMM DATA");
        Press(ui, button.id);

        // The name is opened with the Win32 device prefix, so COM3 becomes \\.\COM3.
        EXPECT_EQ(device.openedPath, std::string("\\\\.\\") + button.name);
        EXPECT_EQ(ThePrinterLink().m_bPortSelected, 1);
        EXPECT_THAT(ui.Transcript()[0], "sound startsnd.wav async");
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].owner, nullptr);  // the link's own report
        EXPECT_THAT(EnabledOf(kComButtons), IsEmpty());
        EXPECT_THAT(EnabledOf(kFunctionButtons), ElementsAreArray(kFunctionButtons));
        EXPECT_TRUE(ui.Enabled(IDC_CUT));
        EXPECT_TRUE(ui.Enabled(IDC_BARCODE_POS));
        // LPT1 is not switched off with the COM buttons after a successful open; only a failed
        // close, tested further down, disables it.
        EXPECT_TRUE(ui.Enabled(IDC_LPT1));
        EXPECT_EQ(ui.Text(IDC_CARD_DATA), "");
        EXPECT_THAT(Writes(), ElementsAre(kInitializePrinter));

        ui.Click(IDCANCEL);
        // The link outlives each dialog, so Exit has to close it here before the next pass can
        // open another port.
        EXPECT_EQ(device.closeCalls, 1);
        EXPECT_FALSE(ThePrinterLink().IsOpen());
        EXPECT_TRUE(ui.Ended());
        EXPECT_EQ(ui.Result(), IDCANCEL);
        ui.Close();
    }
}

TEST_F(PrinterDialogTest, FailedOpenReportsInOrderAndChangesNothing) {
    AddPort("COM4");
    ui.Open(dlg);
    ui.ClearRecord();
    // The device refuses the open although COM4 is registered; registration only makes the button
    // clickable.
    device.openResult = INVALID_HANDLE_VALUE;
    device.lastError = ERROR_ACCESS_DENIED;

    // Two boxes come up during the one click: first the link's report of the system error, then
    // the dialog's own.
    ui.ExpectMessageBox("Open Port Last Error Message ");
    ui.ExpectMessageBox("Communications Error KVD104");
    ui.Click(IDC_COM4);

    const auto& t = ui.Transcript();
    // Sounds and boxes share one transcript, so this fixes their order across both kinds. Only the
    // start of the link's box is compared, leaving its error text open.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0], "sound startsnd.wav async");
    EXPECT_THAT(t[1], StartsWith("box owner=none caption=\"Open Port Last Error Message \""));
    EXPECT_EQ(t[2], "sound nocomm.wav sync");
    EXPECT_EQ(t[3], "sound message.wav async");
    EXPECT_EQ(t[4],
              "box owner=102 caption=\"Communications Error KVD104\" "
              "text=\"Could Not Open COM4\" type=0x0");
    EXPECT_EQ(ThePrinterLink().m_bPortSelected, 0);
    // COM4 stays enabled, so the operator can try the same port again.
    EXPECT_THAT(EnabledOf(kComButtons), ElementsAre(IDC_COM4));
    EXPECT_THAT(EnabledOf(kFunctionButtons), IsEmpty());
    EXPECT_THAT(device.writes, IsEmpty());
}

TEST_F(PrinterDialogTest, EveryPortButtonHasItsOwnFailureTextAndTitle) {
    for (const std::string name : {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}) AddPort(name);
    ui.Open(dlg);
    // The refusal holds for the whole loop. One dialog is enough, because a failed open leaves the
    // port unselected and the buttons as they were.
    device.openResult = INVALID_HANDLE_VALUE;
    ui.AcceptAllMessageBoxes();
    for (const PortButton& button : kPortButtons) {
        SCOPED_TRACE(button.name);
        ui.ClearRecord();
        Press(ui, button.id);
        ASSERT_EQ(ui.MessageBoxes().size(), 2u);
        // Box 0 is the link's error report, box 1 the dialog's text for this button.
        const auto& box = ui.MessageBoxes()[1];
        EXPECT_EQ(box.text, button.failureText);
        EXPECT_EQ(box.caption, button.failureTitle);
        EXPECT_EQ(box.type, MB_OK);
        EXPECT_EQ(box.owner, dlg.m_hWnd);
    }
}

TEST_F(PrinterDialogTest, PortButtonsWhileAPortIsSelectedShowTheBusyText) {
    OpenDialogOnCom3();
    // The COM and LPT1 texts differ only in the second line: "Exit The Application" here, "Exit
    // Application" for LPT1.
    const std::string comBusy =
        "A Port is Already Open\nExit The Application\nRestart Application To Select Another Port";
    const std::string lptBusy =
        "A Port is Already Open\nExit Application\nRestart Application To Select Another Port";
    ui.AcceptAllMessageBoxes();
    for (const PortButton& button : kPortButtons) {
        SCOPED_TRACE(button.name);
        ui.ClearRecord();
        // The COM buttons are disabled now; their notification is sent directly.
        ui.Notify(button.id, BN_CLICKED);
        // Exactly one sound and one box: the press is turned away before the start sound and the
        // link's report that go with an open.
        ASSERT_EQ(ui.Transcript().size(), 2u);
        EXPECT_EQ(ui.Transcript()[0], "sound message.wav async");
        const auto& box = ui.MessageBoxes()[0];
        EXPECT_EQ(box.text, button.id == IDC_LPT1 ? lptBusy : comBusy);
        EXPECT_EQ(box.caption, "Port Open Error");
        EXPECT_EQ(box.type, MB_ICONINFORMATION);
        EXPECT_EQ(box.owner, dlg.m_hWnd);
    }
    EXPECT_EQ(device.openedPath, "\\\\.\\COM3");  // no second open
    EXPECT_THAT(device.writes, IsEmpty());
}

TEST_F(PrinterDialogTest, ClosePortAfterAnOpenReturnsToTheStartUpState) {
    OpenDialogOnCom3();

    ui.Click(IDC_CLOSE_PORT);

    EXPECT_EQ(device.closeCalls, 1);
    EXPECT_FALSE(ThePrinterLink().IsOpen());
    EXPECT_EQ(ThePrinterLink().m_bPortSelected, 0);
    // With the port deselected the refresh lists the present ports again, and COM3 is the only one
    // registered.
    EXPECT_THAT(EnabledOf(kComButtons), ElementsAre(IDC_COM3));
    EXPECT_THAT(EnabledOf(kFunctionButtons), IsEmpty());
    EXPECT_TRUE(ui.Enabled(IDC_LPT1));
    // The link is closed before the function buttons go off: no reset is sent.
    EXPECT_THAT(device.writes, IsEmpty());
    EXPECT_THAT(ui.Transcript(), IsEmpty());

    // The port can be opened again.
    ui.ExpectMessageBox("SERIAL COMM DATA");
    ui.Click(IDC_COM3);
    EXPECT_EQ(ThePrinterLink().m_bPortSelected, 1);
    // A single entry, since the helper cleared the first open's write and the close added none.
    EXPECT_THAT(Writes(), ElementsAre(kInitializePrinter));
}

TEST_F(PrinterDialogTest, FailedCloseKeepsThePortAndSwitchesEverythingOff) {
    OpenDialogOnCom3();
    // The device now refuses to close, and this stays so for the Exit at the end of the test.
    device.closeResult = FALSE;

    ui.ExpectMessageBox("Last Error Message Closing Printer");
    ui.Click(IDC_CLOSE_PORT);

    // The link keeps its handle and the port stays selected, so the refresh sees a port in use and
    // enables no COM button.
    EXPECT_TRUE(ThePrinterLink().IsOpen());
    EXPECT_EQ(ThePrinterLink().m_bPortSelected, 1);
    EXPECT_THAT(EnabledOf(kComButtons), IsEmpty());
    EXPECT_FALSE(ui.Enabled(IDC_LPT1));
    EXPECT_THAT(EnabledOf(kFunctionButtons), IsEmpty());
    EXPECT_TRUE(ui.Enabled(IDC_CUT));
    EXPECT_TRUE(ui.Enabled(IDC_BARCODE_POS));
    // Close Port stays enabled, so the close can be tried again.
    EXPECT_TRUE(ui.Enabled(IDC_CLOSE_PORT));
    // Once from the port refresh, once from the final switch.
    EXPECT_THAT(Writes(), ElementsAre(kInitializePrinter, kInitializePrinter));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].owner, nullptr);

    // Exit tries the close again and ends the dialog whatever it gives.
    ui.ExpectMessageBox("Last Error Message Closing Printer");
    ui.Click(IDCANCEL);
    // One call from Close Port and one from Exit.
    EXPECT_EQ(device.closeCalls, 2);
    EXPECT_TRUE(ui.Ended());
}

TEST_F(PrinterDialogTest, ExitWithNoPortSelectedClosesNothing) {
    AddPort("COM3");
    ui.Open(dlg);
    // Escape takes the same way out as the Exit button, with IDCANCEL as the result.
    ui.PressEscape();
    EXPECT_TRUE(ui.Ended());
    EXPECT_EQ(ui.Result(), IDCANCEL);
    EXPECT_EQ(device.closeCalls, 0);
}

TEST_F(PrinterDialogTest, EnterEndsTheDialogThroughOkWithoutTouchingTheLink) {
    OpenDialogOnCom3();
    // In a Win32 dialog Enter presses a focused push button, so the focus is set on the status
    // control first and the key reaches OK, hidden though it is.
    ui.SetFocus(IDC_DRAWER_STATUS);
    ui.PressEnter();
    EXPECT_TRUE(ui.Ended());
    EXPECT_EQ(ui.Result(), IDOK);
    EXPECT_EQ(device.closeCalls, 0);
    // The link is still open when the test ends; the fixture's destructor puts its fields back for
    // the next test.
    EXPECT_TRUE(ThePrinterLink().IsOpen());
    EXPECT_THAT(device.writes, IsEmpty());
}

// Nothing fills the printer list; a name put there opens like a port button.
TEST_F(PrinterDialogTest, PrinterListOpensTheChosenNameOrReportsNoSelection) {
    ui.Open(dlg);
    // Only one box is expected: with nothing chosen no open is attempted, so the link has no error
    // to report.
    ui.ExpectMessageBox("Printer Selection Error");
    ui.Notify(IDC_PRINTER, CBN_SELCHANGE);
    EXPECT_THAT(ui.Transcript(), ElementsAre("sound welcom98.wav async", "sound nocomm.wav sync",
                                             "sound message.wav async",
                                             "box owner=102 caption=\"Printer Selection Error\" "
                                             "text=\"Could Not Open Selected Printer\" type=0x0"));

    SendMessageA(ui.Control(IDC_PRINTER), CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>("Receipt Printer"));
    // CB_SETCURSEL does not raise CBN_SELCHANGE by itself, so the notification is sent by hand
    // below.
    SendMessageA(ui.Control(IDC_PRINTER), CB_SETCURSEL, 0, 0);
    ui.ClearRecord();
    ui.ExpectMessageBox("SERIAL COMM DATA");
    ui.Notify(IDC_PRINTER, CBN_SELCHANGE);
    // The chosen text goes behind the device prefix unchanged, space included; it need not be a
    // registered port.
    EXPECT_EQ(device.openedPath, "\\\\.\\Receipt Printer");
    EXPECT_EQ(ThePrinterLink().m_bPortSelected, 1);
    EXPECT_THAT(EnabledOf(kFunctionButtons), ElementsAreArray(kFunctionButtons));
    EXPECT_THAT(Writes(), ElementsAre(kInitializePrinter));

    ui.ClearRecord();
    ui.ExpectMessageBox("Printer Selection Error");
    ui.Notify(IDC_PRINTER, CBN_SELCHANGE);
    // The second choice meets a selected port and gets the busy text. Type 0x40 is
    // MB_ICONINFORMATION, and the transcript writes line breaks as a backslash and n.
    EXPECT_THAT(ui.Transcript(),
                ElementsAre("sound message.wav async",
                            "box owner=102 caption=\"Printer Selection Error\" text=\"A Printer is "
                            "Already Open\\nExit Application\\nRestart Application To Select "
                            "Another Port\" type=0x40"));
}

}  // namespace
}  // namespace corvane_testing
