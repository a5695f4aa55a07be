// The scale dialog: its lists and defaults, opening and closing the port, the weight
// request with its two coloured boxes, and the ways out of the dialog.
#include "scale/scale_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "serial/serial_port.h"
#include "tests/scale/dialog/valmora_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Compares the whole answer a box gives when it is about to be painted. The background colour
// fills behind the characters and the brush fills the rest, so both must be the same or the box
// would show two shades. The kind must be the edit one: Win32 asks for read-only and disabled
// edits with the static message instead, which would need a different handler.
void ExpectColours(const posbench::ui::ControlColours& c, COLORREF background, const char* what) {
    EXPECT_EQ(c.kind, CTLCOLOR_EDIT) << what;
    EXPECT_EQ(c.background, background) << what;
    EXPECT_EQ(c.text, kWhite) << what;
    EXPECT_TRUE(c.brushValid) << what;
    EXPECT_EQ(c.brushColour, background) << what;
}

// "Revised Jan 18 2011 08:45:28": the build's date and time; a day below 10 has a
// leading blank.
bool IsRevisionLine(const std::string& text) {
    // The template does two jobs: its length is the required length, and from index 11 each of its
    // characters says what may stand there. The lower-case d allows a blank or a digit, blanks and
    // colons must match exactly, and every other letter stands for a digit.
    const std::string form = "Revised Mmm dD YYYY hh:mm:ss";
    // The length is checked first, which keeps the substr and the indexing below within the text.
    if (text.size() != form.size() || text.compare(0, 8, "Revised ") != 0) return false;
    const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const std::size_t month = months.find(text.substr(8, 3));
    // The names are packed without separators, so a match counts only at a multiple of 3. "Feb" is
    // found at 3 and passes; "anF" is found at 1 and is rejected.
    if (month == std::string::npos || month % 3 != 0) return false;
    for (std::size_t i = 11; i < form.size(); ++i) {
        // isdigit is undefined for negative values, which a plain char can hold.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char f = form[i];
        if (f == ' ' || f == ':') {
            if (text[i] != f) return false;
        } else if (f == 'd') {
            if (text[i] != ' ' && !std::isdigit(c)) return false;
        } else if (!std::isdigit(c)) {
            return false;
        }
    }
    return true;
}

TEST_F(ValmoraTest, FreshDialogStandsAtTheDefaultsWithNoPort) {
    OpenDialog();

    EXPECT_TRUE(IsRevisionLine(ui.Text(IDC_REVISION))) << ui.Text(IDC_REVISION);
    // No scale has been started, so the port list has nothing to offer.
    EXPECT_TRUE(ui.Items(IDC_PORT).empty());
    EXPECT_EQ(ui.Selection(IDC_PORT), -1);
    EXPECT_THAT(ui.Items(IDC_BAUD),
                ElementsAre("110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                            "38400", "56000", "57600", "115200", "128000", "256000"));
    // Selections are positions counted from 0: 6 is "9600" here, and 4 is "8" in the data bits
    // list. The members checked further down must hold the values those entries stand for.
    EXPECT_EQ(ui.Selection(IDC_BAUD), 6);
    EXPECT_THAT(ui.Items(IDC_DATA_BITS), ElementsAre("4", "5", "6", "7", "8"));
    EXPECT_EQ(ui.Selection(IDC_DATA_BITS), 4);
    EXPECT_THAT(ui.Items(IDC_PARITY), ElementsAre("None", "Odd", "Even", "Mark", "Space"));
    EXPECT_EQ(ui.Selection(IDC_PARITY), 0);
    EXPECT_THAT(ui.Items(IDC_STOP_BITS), ElementsAre("1", "1.5", "2"));
    EXPECT_EQ(ui.Selection(IDC_STOP_BITS), 0);
    EXPECT_EQ(dlg->m_nBaud, 9600);
    EXPECT_EQ(dlg->m_nDataBits, 8);
    EXPECT_EQ(dlg->m_nParity, NoParity);
    EXPECT_EQ(dlg->m_nStopBits, OneStopBit);
    EXPECT_EQ(dlg->m_nPort, 0);

    EXPECT_EQ(ui.Text(IDC_STATUS), "--- Port Closed ---");
    EXPECT_EQ(ui.Text(IDC_REPLY), "");
    ExpectColours(ui.Colours(IDC_STATUS), kRed, "status, closed");
    ExpectColours(ui.Colours(IDC_REPLY), kBlue, "reply at rest");
    EXPECT_FALSE(ui.Enabled(IDC_GET_WEIGHT));
    EXPECT_EQ(ui.Focus(), IDCANCEL);
    EXPECT_EQ(ui.SystemMenu().back().text, "&About Valmora...");
}

TEST_F(ValmoraTest, OpenPortWithoutAPortAsksForOne) {
    OpenDialog();
    // The second round shows that a refused open changes nothing: the same click brings the same
    // question again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The box is modal, so the expectation has to be in place before the click that raises it.
        ui.ExpectMessageBox("Configure Port");
        ui.Click(IDC_OPEN_PORT);
    }
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "You must configure the port before opening");
    EXPECT_EQ(ui.MessageBoxes()[0].owner, ui.Dialog());
    EXPECT_EQ(ui.MessageBoxes()[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(ui.Text(IDC_STATUS), "--- Port Closed ---");
    EXPECT_FALSE(TheScaleLink().IsOpen());
    EXPECT_FALSE(ui.Enabled(IDC_GET_WEIGHT));
}

TEST_F(ValmoraTest, PortsAreListedAsTextAndTenOpensPortTen) {
    StartScale("COM1");
    StartScale("COM2");
    VirtualScale& ten = StartScale("COM10");
    OpenDialog();
    // The numbers are sorted as text, which puts "10" before "2". A list position therefore says
    // nothing about the port: 10 stands at position 1.
    EXPECT_THAT(ui.Items(IDC_PORT), ElementsAre("1", "10", "2"));
    EXPECT_EQ(ui.Selection(IDC_PORT), -1);

    EXPECT_NE(OpenPort("10"), "");
    EXPECT_EQ(dlg->m_nPort, 10);
    EXPECT_EQ(dlg->m_strPort, "10");
    EXPECT_EQ(ui.MessageBoxes().back().owner, nullptr);
    EXPECT_EQ(ui.Text(IDC_STATUS), "COM 10 Opened");
    ui.Click(IDC_GET_WEIGHT);
    // Only the scale on COM10 may see the request. The two others stay silent, which rules out a
    // port taken from the list position or from the first digit alone.
    EXPECT_EQ(ten.Received(), "W\r");
    EXPECT_EQ(scales[0]->Received(), "");
    EXPECT_EQ(scales[1]->Received(), "");
}

// A pseudo-terminal carries no framing: it always holds 8 data bits and no parity,
// and the box shows what the line holds, not what was asked for.
TEST_F(ValmoraTest, ConfigurationBoxShowsWhatTheLineTook) {
    // Null fields leave the dialog at its defaults. In the last case 1.5 stop bits were asked for
    // and the box reports 2, again the line's own state.
    struct Case {
        const char *baud, *dataBits, *parity, *stopBits;
        const char* box;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr,  // the defaults: 9600 8 N 1
         "Baud Rate: 9600\nBits: 8\nParity: None\nStopBits: 1 stop bit\n"
         "Enable Parity Checking 0"},
        {"19200", "7", "Even", "2",
         "Baud Rate: 19200\nBits: 8\nParity: None\nStopBits: 2 stop bit\n"
         "Enable Parity Checking 0"},
        {"110", "5", "Odd", "1.5",
         "Baud Rate: 110\nBits: 8\nParity: None\nStopBits: 2 stop bit\n"
         "Enable Parity Checking 0"},
    };
    StartScale("COM3");
    for (const Case& c : cases) {
        // A new dialog for each case starts from the default selections, so nothing chosen in the
        // previous case carries over.
        OpenDialog();
        if (c.baud != nullptr) {
            ui.SelectItem(IDC_BAUD, c.baud);
            ui.SelectItem(IDC_DATA_BITS, c.dataBits);
            ui.SelectItem(IDC_PARITY, c.parity);
            ui.SelectItem(IDC_STOP_BITS, c.stopBits);
        }
        EXPECT_EQ(OpenPort("3"), c.box);
        ui.Click(IDC_CLOSE_PORT);
        ui.Close();
    }
}

TEST_F(ValmoraTest, SelectionsSetTheLineSettings) {
    OpenDialog();
    const struct {
        const char* parity;
        BYTE value;
    } parities[] = {{"Odd", 1}, {"Even", 2}, {"Mark", 3}, {"Space", 4}, {"None", 0}};
    // "None" comes last because the dialog starts there; chosen first, it would pass even if
    // selections were ignored. The stop bits list below puts "1" last for the same reason.
    for (const auto& p : parities) {
        ui.SelectItem(IDC_PARITY, p.parity);
        EXPECT_EQ(dlg->m_nParity, p.value) << p.parity;
    }
    // The stored value is the Win32 code and not the number of bits: 0 for one stop bit, 1 for one
    // and a half, 2 for two.
    const struct {
        const char* text;
        BYTE value;
    } stops[] = {{"1.5", 1}, {"2", 2}, {"1", 0}};
    for (const auto& s : stops) {
        ui.SelectItem(IDC_STOP_BITS, s.text);
        EXPECT_EQ(dlg->m_nStopBits, s.value) << s.text;
    }
    ui.SelectItem(IDC_BAUD, "256000");
    EXPECT_EQ(dlg->m_nBaud, 256000);
    ui.SelectItem(IDC_DATA_BITS, "4");
    EXPECT_EQ(dlg->m_nDataBits, 4);
}

TEST_F(ValmoraTest, TextTypedIntoAComboIsIgnored) {
    StartScale("COM3");
    OpenDialog();
    // A real selection of 7 comes first, so the check can tell all outcomes apart: 8 would be the
    // default, 5 the typed text.
    ui.SelectItem(IDC_DATA_BITS, "7");
    ui.Type(IDC_DATA_BITS, "5");
    ui.Type(IDC_BAUD, "19200");
    ui.Type(IDC_PARITY, "Odd");
    ui.Type(IDC_PORT, "3");
    EXPECT_EQ(dlg->m_nDataBits, 7);
    EXPECT_EQ(dlg->m_nBaud, 9600);
    EXPECT_EQ(dlg->m_nParity, NoParity);
    EXPECT_EQ(dlg->m_nPort, 0);

    ui.ExpectMessageBox("Configure Port");
    ui.Click(IDC_OPEN_PORT);  // a typed port number chose nothing
    // A port picked from the list still opens, and at 9600, so the typed 19200 did not reach the
    // line settings either.
    EXPECT_THAT(OpenPort("3"), ::testing::StartsWith("Baud Rate: 9600\n"));
}

TEST_F(ValmoraTest, OpenAndCloseSwitchColoursAndControls) {
    StartScale("COM3");
    OpenDialog();
    const std::vector<int> always = {IDCANCEL,       IDC_REPLY,   IDC_STATUS, IDC_OPEN_PORT,
                                     IDC_CLOSE_PORT, IDC_VERBOSE, IDC_HEX};
    const std::vector<int> combos = {IDC_PORT, IDC_BAUD, IDC_DATA_BITS, IDC_PARITY, IDC_STOP_BITS};
    // Checks the dialog's two states as a whole. The five setting lists are enabled exactly while
    // the port is closed, the weight button exactly while it is open, and the remaining controls
    // in both. The reply box stays blue throughout because no request is made in this test.
    auto expectState = [&](bool open, const char* what) {
        for (int id : always) EXPECT_TRUE(ui.Enabled(id)) << what << " " << id;
        for (int id : combos) EXPECT_EQ(ui.Enabled(id), !open) << what << " " << id;
        EXPECT_EQ(ui.Enabled(IDC_GET_WEIGHT), open) << what;
        ExpectColours(ui.Colours(IDC_STATUS), open ? kGreen : kRed, what);
        ExpectColours(ui.Colours(IDC_REPLY), kBlue, what);
    };

    // The fresh dialog must look the same as one whose port was closed again, so the same helper
    // checks both.
    expectState(false, "fresh");
    OpenPort("3");
    EXPECT_EQ(ui.Text(IDC_STATUS), "COM 3 Opened");
    EXPECT_TRUE(TheScaleLink().IsOpen());
    expectState(true, "open");

    ui.Click(IDC_OPEN_PORT);  // open already: no second box (one would fail the test)
    EXPECT_EQ(ui.Text(IDC_STATUS), "COM 3 Opened");
    expectState(true, "opened twice");

    ui.Click(IDC_CLOSE_PORT);
    EXPECT_EQ(ui.Text(IDC_STATUS), "--- Port Closed ---");
    EXPECT_FALSE(TheScaleLink().IsOpen());
    // The link and the serial port beneath it keep their own open state; both have to be closed.
    EXPECT_FALSE(TheSerialPort().IsOpen());
    expectState(false, "closed");

    ui.Click(IDC_CLOSE_PORT);
    EXPECT_EQ(ui.Text(IDC_STATUS), "--- Port Closed ---");
    expectState(false, "closed twice");
    // The one box is the configuration report of the single real open. Neither the second open nor
    // the second close adds another.
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);
}

TEST_F(ValmoraTest, PortThatCannotBeOpenedLeavesTheDialogClosed) {
    StartScale("COM3");
    OpenDialog();
    // The dialog has read its port list already, so "3" can still be chosen although its device no
    // longer exists.
    scales.clear();  // gone after the list was made
    ui.SelectItem(IDC_PORT, "3");
    ui.ExpectMessageBox("Error");
    ui.Click(IDC_OPEN_PORT);
    EXPECT_EQ(ui.MessageBoxes().back().owner, nullptr);
    EXPECT_EQ(ui.Text(IDC_STATUS), "--- Port Closed ---");
    EXPECT_FALSE(ui.Enabled(IDC_GET_WEIGHT));
    // The port list has to stay usable after the failure, or the user could not pick another port.
    EXPECT_TRUE(ui.Enabled(IDC_PORT));
    ExpectColours(ui.Colours(IDC_STATUS), kRed, "after the failed open");
}

TEST_F(ValmoraTest, GoodRequestShowsTheReplyOnBlueAndTheStatusOnGreen) {
    StartScale("COM3");
    OpenDialog();
    OpenPort("3");
    // Forgets the repaints and the configuration box from opening, so the counts below belong to
    // the request alone.
    ui.ClearRecord();
    ui.Click(IDC_GET_WEIGHT);

    // The reply box was painted with the collecting text, white on red, before the
    // request blocked.
    ASSERT_EQ(ui.Updates().size(), 1u);
    // The click returns only when the request is over and the reply is in the box. The interim
    // text and colours can thus be seen only in the snapshot recorded at the forced repaint.
    EXPECT_EQ(ui.Updates()[0].id, IDC_REPLY);
    EXPECT_EQ(ui.Updates()[0].text, "COLLECTING DATA");
    ExpectColours(ui.Updates()[0].colours, kRed, "while collecting");

    EXPECT_EQ(ui.Text(IDC_REPLY), kHexReply);
    EXPECT_EQ(ui.Text(IDC_STATUS), "--- O K ---");
    ExpectColours(ui.Colours(IDC_REPLY), kBlue, "after the reply");
    ExpectColours(ui.Colours(IDC_STATUS), kGreen, "status");
    // The button has to come back with its own caption and enabled, ready for the next request.
    EXPECT_EQ(ui.Text(IDC_GET_WEIGHT), "GET WEIGHT");
    EXPECT_TRUE(ui.Enabled(IDC_GET_WEIGHT));
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// The first scale hangs up as soon as it is asked, so the request gets nothing at
// once; asking again writes into a dead line. The second scale answers.
TEST_F(ValmoraTest, FailedRequestsStayOnRedUntilAGoodOne) {
    ScaleSettings hangsUp;
    // Zero bytes are sent before the line drops, so the first request ends with no data instead of
    // part of a reply.
    hangsUp.hangupAfter = 0;
    StartScale("COM3", hangsUp);
    StartScale("COM4");
    OpenDialog();
    OpenPort("3");

    ui.Click(IDC_GET_WEIGHT);
    EXPECT_EQ(ui.Text(IDC_REPLY), "No Data");
    ExpectColours(ui.Colours(IDC_REPLY), kRed, "no reply");
    // An empty reply leaves the status box alone; it still shows the text from opening the port.
    EXPECT_EQ(ui.Text(IDC_STATUS), "COM 3 Opened");
    EXPECT_EQ(ui.Text(IDC_GET_WEIGHT), "GET WEIGHT");
    EXPECT_TRUE(ui.Enabled(IDC_GET_WEIGHT));

    ui.ExpectMessageBox("WRITE ERROR KVD103");
    ui.Click(IDC_GET_WEIGHT);
    // The first of the two boxes is the configuration report from opening COM3; the write error is
    // the second.
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[1].text, "Failed in WriteCommand");
    EXPECT_EQ(ui.MessageBoxes()[1].owner, nullptr);
    EXPECT_EQ(ui.Text(IDC_REPLY), "No Data");
    ExpectColours(ui.Colours(IDC_REPLY), kRed, "write failed");
    EXPECT_TRUE(ui.Enabled(IDC_GET_WEIGHT));

    ui.Click(IDC_CLOSE_PORT);
    ExpectColours(ui.Colours(IDC_REPLY), kRed, "closing keeps the failure showing");
    OpenPort("4");
    // COM4 is the scale that answers. Only a good reply brings the blue back, as neither closing
    // nor opening a port resets the colour.
    ui.Click(IDC_GET_WEIGHT);
    EXPECT_EQ(ui.Text(IDC_REPLY), kHexReply);
    ExpectColours(ui.Colours(IDC_REPLY), kBlue, "good reply");
    EXPECT_EQ(ui.Text(IDC_STATUS), "--- O K ---");
}

TEST_F(ValmoraTest, ViewChangesApplyFromTheNextRequest) {
    StartScale("COM3");
    OpenDialog();
    OpenPort("3");
    ui.Click(IDC_GET_WEIGHT);
    EXPECT_EQ(ui.Text(IDC_REPLY), kHexReply);

    ui.Click(IDC_VERBOSE);
    // Choosing a view does not redraw a reply already on show; the new form appears with the
    // following request. The hex button below behaves in the same way.
    EXPECT_EQ(ui.Text(IDC_REPLY), kHexReply);
    ui.Click(IDC_GET_WEIGHT);
    EXPECT_EQ(ui.Text(IDC_REPLY), kVerboseReply);

    ui.Click(IDC_HEX);
    EXPECT_EQ(ui.Text(IDC_REPLY), kVerboseReply);
    ui.Click(IDC_GET_WEIGHT);
    EXPECT_EQ(ui.Text(IDC_REPLY), kHexReply);
    EXPECT_EQ(ui.Text(IDC_STATUS), "--- O K ---");
}

TEST_F(ValmoraTest, StatusBoxChangesOnlyForAKnownPairAfterETX) {
    struct Case {
        const char* what;
        ScaleSettings settings;
        const char* reply;
        const char* status;
    };
    // Each setting alters one thing in the reply. A whole reply is LF, five weight characters, LB,
    // CR, LF, the two status characters, CR and ETX, 14 bytes in all. Cut after 6, it ends within
    // the weight as 0Ah 30h 31h 2Eh 32h 33h, with neither a status pair nor ETX.
    ScaleSettings motion, unknown, cut, zero;
    motion.status = "10";
    unknown.status = "11";
    cut.hangupAfter = 6;  // no ETX
    zero.status = "20";
    zero.weight = "00.00";
    const Case cases[] = {
        {"motion", motion, " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 31h 30h 0Dh 03h",
         "/\\/\\/\\- Motion -/\\/\\/\\"},
        {"pair 11", unknown, " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 31h 31h 0Dh 03h",
         "COM 5 Opened"},
        {"cut short", cut, " 0Ah 30h 31h 2Eh 32h 33h", "COM 5 Opened"},
        {"at zero", zero, " 0Ah 30h 30h 2Eh 30h 30h 4Ch 42h 0Dh 0Ah 32h 30h 0Dh 03h",
         "*--- Scale at Zero ---*"},
    };
    for (const Case& c : cases) {
        StartScale("COM5", c.settings);
        OpenDialog();
        OpenPort("5");
        ui.Click(IDC_GET_WEIGHT);
        EXPECT_EQ(ui.Text(IDC_REPLY), c.reply) << c.what;
        // With an unknown pair or no ETX the box keeps its earlier text, which in a dialog just
        // opened is "COM 5 Opened".
        EXPECT_EQ(ui.Text(IDC_STATUS), c.status) << c.what;
        // The reply box turns blue even for the cut reply: any data received counts as an answer,
        // and red is kept for none.
        ExpectColours(ui.Colours(IDC_REPLY), kBlue, c.what);
        ui.Click(IDC_CLOSE_PORT);
        ui.Close();
        // The next round starts another scale under the same name with other settings, so this one
        // has to go first.
        scales.clear();
    }
}

TEST_F(ValmoraTest, UnknownPairKeepsThePreviousReplysStatus) {
    // Two replies in one: the second request's reply starts with the rest of the first.
    ScaleSettings settings;
    settings.status = "01";
    // Every request makes the scale send 14 + 6 = 20 bytes. The first read takes 16 and leaves 4,
    // so the second begins with "CDEF" and gets only 12 bytes of the new reply, stopping right
    // after its status pair and before CR and ETX.
    settings.extra = 6;  // "ABCDEF" after each 14-byte reply: the first read takes 16
    StartScale("COM5", settings);
    OpenDialog();
    OpenPort("5");
    ui.Click(IDC_GET_WEIGHT);  // 14 bytes and "AB": ends on ETX, under capacity
    EXPECT_EQ(ui.Text(IDC_STATUS), "_____ Under Capacity ____");
    ui.Click(IDC_GET_WEIGHT);  // "CDEF" and the first 12 of the next reply: no ETX
    EXPECT_EQ(ui.Text(IDC_REPLY),
              " 43h 44h 45h 46h 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 31h");
    // Had the incomplete reply reset the box, it would read "COM 5 Opened" again.
    EXPECT_EQ(ui.Text(IDC_STATUS), "_____ Under Capacity ____");
}

TEST_F(ValmoraTest, ExitClosesThePortAndEndsTheDialog) {
    StartScale("COM3");
    OpenDialog();
    OpenPort("3");
    ui.Click(IDCANCEL);
    EXPECT_TRUE(ui.Ended());
    // The result must stay the normal cancel code although the handler closes the port before the
    // dialog ends.
    EXPECT_EQ(ui.Result(), IDCANCEL);
    EXPECT_FALSE(TheScaleLink().IsOpen());
    EXPECT_FALSE(TheSerialPort().IsOpen());
    EXPECT_EQ(ui.Text(IDC_STATUS), "--- Port Closed ---");
}

TEST_F(ValmoraTest, EscapeAndCloseBoxCloseThePortToo) {
    StartScale("COM3");
    // Windows turns both Escape and the close box into the cancel command, so they must close the
    // port just as the Exit button does. Each way out ends the dialog, hence a new one per round.
    for (bool escape : {true, false}) {
        OpenDialog();
        OpenPort("3");
        if (escape)
            ui.PressEscape();
        else
            ui.CloseBox();
        EXPECT_EQ(ui.Result(), IDCANCEL) << escape;
        EXPECT_FALSE(TheSerialPort().IsOpen()) << escape;
        ui.Close();
    }
}

// The OK command is the framework's own: it ends the dialog and leaves the port open
// for the program's end to close.
TEST_F(ValmoraTest, EnterOutsideAButtonEndsWithOkAndLeavesThePortOpen) {
    StartScale("COM3");
    OpenDialog();
    OpenPort("3");
    // The dialog opens with the focus on the Exit button, and Enter on a focused button presses
    // that button. Moving the focus to the status box makes Enter send the OK command instead.
    ui.SetFocus(IDC_STATUS);
    ui.PressEnter();
    EXPECT_TRUE(ui.Ended());
    EXPECT_EQ(ui.Result(), IDOK);
    // Unlike the cancel paths, this one runs none of the dialog's closing code: the link stays
    // open and the status text is unchanged.
    EXPECT_TRUE(TheScaleLink().IsOpen());
    EXPECT_EQ(ui.Text(IDC_STATUS), "COM 3 Opened");
}

TEST_F(ValmoraTest, BrushesGoWithTheDialog) {
    OpenDialog();
    // The handles are noted while the dialog lives, since the controls cannot be asked for them
    // afterwards.
    const HBRUSH red = ui.Colours(IDC_STATUS).brush;
    const HBRUSH blue = ui.Colours(IDC_REPLY).brush;
    COLORREF colour = 0;
    // Shows that the lookup succeeds for a live brush, so its failure below means the brush was
    // deleted and not that the query never works.
    ASSERT_TRUE(posbench::ui::BrushColour(red, &colour));
    ui.Close();
    // The window is closed first and the dialog object destroyed after it. GDI brushes are not
    // freed by losing their handles, so each dialog has to delete its own or every opening would
    // leak some.
    dlg.reset();
    EXPECT_FALSE(posbench::ui::BrushColour(red, &colour));
    EXPECT_FALSE(posbench::ui::BrushColour(blue, &colour));
}

}  // namespace
