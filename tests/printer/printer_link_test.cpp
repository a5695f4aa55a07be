// CPrinterLink's device side against a recording device: open, line settings and their
// report, error boxes, close, and what a write reports.
#include <gtest/gtest.h>

#include "tests/printer/recording_device.h"

namespace posbench::printer::testing {
namespace {

// Print jobs on a fresh link start from this state: the line width of 32, for instance, gives the
// barber pole its 34-byte lines.
TEST(PrinterLink, StartsClosedWithTheStartState) {
    CPrinterLink link;
    EXPECT_EQ(link.m_byBarcodeSystem, 2);
    EXPECT_EQ(link.m_bPortSelected, 0);
    EXPECT_EQ(link.m_dwBytesWritten, 0u);
    EXPECT_EQ(link.m_pszErrorText, nullptr);
    EXPECT_EQ(link.m_nLineWidth, 32);
    EXPECT_EQ(link.m_bOpen, 0);
    EXPECT_EQ(link.m_hPort, INVALID_HANDLE_VALUE);
    EXPECT_EQ(link.m_byPrintMode, 0);
}

TEST(PrinterLink, OpenAppliesTheFixedLineSettingsAndReportsThem) {
    InstalledDoubles doubles;
    DCB read;
    // Nearly every field gets a value unlike the one the link sets, so the comparison tells a
    // field that was overwritten from one that was passed through.
    read.BaudRate = 9600;
    read.ByteSize = 7;
    read.Parity = EVENPARITY;
    read.StopBits = TWOSTOPBITS;
    read.fBinary = 1;
    read.fParity = 1;
    read.fOutxDsrFlow = 1;
    read.fDtrControl = DTR_CONTROL_ENABLE;
    read.fDsrSensitivity = 1;
    read.fTXContinueOnXoff = 1;
    read.fOutX = 1;
    read.fInX = 1;
    read.fErrorChar = 1;
    read.fNull = 1;
    read.fAbortOnError = 1;
    read.XonLim = 2048;
    read.XoffLim = 512;
    read.XonChar = 0x11;
    read.XoffChar = 0x13;
    read.ErrorChar = '?';
    read.EofChar = 0x1A;
    read.EvtChar = 0x0D;
    doubles.device.stateRead = read;

    CPrinterLink link;
    EXPECT_EQ(link.OpenPort("COM2"), 1);
    EXPECT_EQ(doubles.device.openedPath, "\\\\.\\COM2");
    EXPECT_EQ(doubles.device.openedPath.size(), 8u);
    EXPECT_EQ(doubles.device.openedAccess, GENERIC_READ | GENERIC_WRITE);
    // The double starts with share and flags at 1, so the zeros checked here and below were really
    // passed by the link.
    EXPECT_EQ(doubles.device.openedShare, 0u);
    EXPECT_EQ(doubles.device.openedDisposition, OPEN_EXISTING);
    EXPECT_EQ(doubles.device.openedFlags, 0u);

    // The expectation starts as a copy of what was read, so fields not assigned below, such as
    // XonLim or fNull, must come back unchanged.
    DCB expected = read;
    expected.BaudRate = 115200;
    expected.ByteSize = 8;
    expected.Parity = NOPARITY;
    expected.StopBits = ONESTOPBIT;
    expected.fOutxCtsFlow = 1;
    expected.fOutxDsrFlow = 0;
    expected.fDsrSensitivity = 0;
    expected.fOutX = 0;
    expected.fInX = 0;
    expected.fRtsControl = RTS_CONTROL_HANDSHAKE;
    ASSERT_EQ(doubles.device.statesSet.size(), 1u);
    EXPECT_EQ(doubles.device.statesSet[0], expected);

    // A write that never finishes must not freeze the tool.
    ASSERT_EQ(doubles.device.timeoutsSet.size(), 1u);
    // The write limit is 1 ms a byte plus 3000 ms: the 413-byte item block of the sample receipt,
    // for example, may take 3413 ms before it counts as timed out.
    EXPECT_EQ(doubles.device.timeoutsSet[0].WriteTotalTimeoutMultiplier, 1u);
    EXPECT_EQ(doubles.device.timeoutsSet[0].WriteTotalTimeoutConstant, 3000u);

    ASSERT_EQ(doubles.boxes.boxes.size(), 1u);
    const auto& box = doubles.boxes.boxes[0];
    EXPECT_EQ(box.text, "Baud Rate: 115200\nBits: 8\nParity: None\nStopBits: 1 stop bit");
    EXPECT_EQ(box.caption, "SERIAL COMM DATA");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(link.IsOpen(), 1);
    EXPECT_EQ(link.m_hPort, kFakeHandle);
    EXPECT_EQ(link.m_bPortSelected, 0) << "the dialog sets it, not the link";
}

// Both calls report failure, yet OpenPort returns 1 and the box shows the requested values. A
// caller therefore cannot conclude from the 1, or from the box, that the device took the settings.
TEST(PrinterLink, RefusedLineSettingsGoUnnoticed) {
    InstalledDoubles doubles;
    doubles.device.getStateResult = FALSE;
    doubles.device.setStateResult = FALSE;
    CPrinterLink link;
    EXPECT_EQ(link.OpenPort("COM1"), 1);
    ASSERT_EQ(doubles.boxes.boxes.size(), 1u);
    EXPECT_EQ(doubles.boxes.boxes[0].text,
              "Baud Rate: 115200\nBits: 8\nParity: None\nStopBits: 1 stop bit");
    EXPECT_EQ(link.IsOpen(), 1);
}

TEST(PrinterLink, FailedOpenShowsTheSystemText) {
    InstalledDoubles doubles;
    // CreateFile reports failure with INVALID_HANDLE_VALUE, not with null, so that is what the
    // link has to compare against.
    doubles.device.openResult = INVALID_HANDLE_VALUE;
    doubles.device.lastError = ERROR_ACCESS_DENIED;
    CPrinterLink link;
    EXPECT_EQ(link.OpenPort("COM4"), 0);
    EXPECT_EQ(link.IsOpen(), 0);
    EXPECT_EQ(link.m_hPort, INVALID_HANDLE_VALUE);
    ASSERT_EQ(doubles.boxes.boxes.size(), 1u);
    const auto& box = doubles.boxes.boxes[0];
    EXPECT_EQ(box.caption, "Open Port Last Error Message ");
    EXPECT_EQ(box.type, MB_ICONERROR);
    EXPECT_EQ(box.owner, nullptr);
    ASSERT_NE(link.m_pszErrorText, nullptr);
    EXPECT_EQ(box.text, link.m_pszErrorText);
    EXPECT_FALSE(box.text.empty());
    // No settings may be sent once the open has failed, as there is no handle to send them to.
    EXPECT_TRUE(doubles.device.statesSet.empty());
    // The text is copied because box refers into the list that the next failure adds to, and the
    // link's own text is replaced then.
    const std::string firstText = box.text;

    // A second failure replaces the text (the first is released, not leaked).
    doubles.device.lastError = ERROR_FILE_NOT_FOUND;
    EXPECT_EQ(link.OpenPort("COM5"), 0);
    ASSERT_EQ(doubles.boxes.boxes.size(), 2u);
    EXPECT_EQ(doubles.boxes.boxes[1].text, link.m_pszErrorText);
    EXPECT_NE(doubles.boxes.boxes[1].text, firstText);
}

// With no handle held there is nothing to release, so the device must not be called and the result
// is still 1.
TEST(PrinterLink, CloseOfALinkNeverOpenedSucceedsSilently) {
    InstalledDoubles doubles;
    CPrinterLink link;
    EXPECT_EQ(link.ClosePort(), 1);
    EXPECT_EQ(doubles.device.closeCalls, 0);
    EXPECT_TRUE(doubles.boxes.boxes.empty());
}

TEST(PrinterLink, CloseEndsWritesAndClearsTheFlags) {
    InstalledDoubles doubles;
    CPrinterLink link;
    ASSERT_TRUE(link.OpenPort("COM3"));
    // The link only clears this flag and does not set it when opening, so the test sets it by hand
    // to make the clearing visible.
    link.m_bPortSelected = 1;
    EXPECT_EQ(link.ClosePort(), 1);
    EXPECT_EQ(link.IsOpen(), 0);
    EXPECT_EQ(link.m_bPortSelected, 0);
    EXPECT_EQ(link.m_hPort, INVALID_HANDLE_VALUE);
    // The link itself turns the write away: the result is 0 and the device sees no attempt.
    EXPECT_EQ(link.Write("x", 1), 0);
    EXPECT_TRUE(doubles.device.writes.empty());
    // The second close succeeds without another CloseHandle. Windows may reuse a closed handle's
    // value, so closing it twice could hit an unrelated object.
    EXPECT_EQ(link.ClosePort(), 1);
    EXPECT_EQ(doubles.device.closeCalls, 1);
}

TEST(PrinterLink, RefusedCloseKeepsTheLinkOpenAndRetries) {
    InstalledDoubles doubles;
    CPrinterLink link;
    ASSERT_TRUE(link.OpenPort("COM3"));
    link.m_bPortSelected = 1;
    // Removes the settings report that the successful open showed, leaving only the close error to
    // count.
    doubles.boxes.boxes.clear();
    doubles.device.closeResult = FALSE;
    doubles.device.lastError = ERROR_GEN_FAILURE;
    EXPECT_EQ(link.ClosePort(), 0);
    EXPECT_EQ(link.IsOpen(), 1);
    EXPECT_EQ(link.m_bPortSelected, 1);
    // The handle and both flags have to survive the refusal, because the next ClosePort needs them
    // to try again.
    EXPECT_EQ(link.m_hPort, kFakeHandle);
    ASSERT_EQ(doubles.boxes.boxes.size(), 1u);
    EXPECT_EQ(doubles.boxes.boxes[0].caption, "Last Error Message Closing Printer");
    EXPECT_EQ(doubles.boxes.boxes[0].type, MB_ICONINFORMATION);
    EXPECT_EQ(doubles.boxes.boxes[0].owner, nullptr);
    ASSERT_NE(link.m_pszErrorText, nullptr);
    EXPECT_EQ(doubles.boxes.boxes[0].text, link.m_pszErrorText);

    doubles.device.closeResult = TRUE;
    EXPECT_EQ(link.ClosePort(), 1);
    // The refused attempt counts too: one failed call and one successful retry.
    EXPECT_EQ(doubles.device.closeCalls, 2);
    EXPECT_EQ(link.IsOpen(), 0);
}

// The last column separates the two kinds of failure. Closed links, null data and negative lengths
// are turned away before the device is called, 0 attempts; a refusal or a short write is one
// attempt that fails. A length of 0 still reaches the device and succeeds.
TEST(PrinterLink, WriteResults) {
    struct Case {
        const char* name;
        bool open;
        const void* data;
        LONG length;
        int shortenBy;
        bool refuse;
        BOOL result;
        size_t deviceWrites;
    };
    const char bytes[] = "abcd";
    const Case cases[] = {
        {"all bytes taken", true, bytes, 4, 0, false, 1, 1},
        {"nothing to write", true, bytes, 0, 0, false, 1, 1},
        {"refused by the system", true, bytes, 4, 0, true, 0, 1},
        {"fewer bytes taken (time-out)", true, bytes, 4, 1, false, 0, 1},
        {"negative length", true, bytes, -1, 0, false, 0, 0},
        {"most negative length", true, bytes, INT32_MIN, 0, false, 0, 0},
        {"no data", true, nullptr, 4, 0, false, 0, 0},
        {"link closed", false, bytes, 4, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New doubles for each case keep the attempt counts apart; they are built before the link
        // that uses them.
        InstalledDoubles doubles;
        CPrinterLink link;
        if (c.open) {
            ASSERT_TRUE(link.OpenPort("COM3"));
        }
        doubles.device.shortenBy = c.shortenBy;
        doubles.device.refuseAll = c.refuse;
        EXPECT_EQ(link.Write(c.data, c.length), c.result);
        EXPECT_EQ(doubles.device.writes.size(), c.deviceWrites);
        // The byte count is compared only where the device accepted the write. In the time-out
        // case 4 bytes are asked and 1 is held back, so 3 are reported.
        if (c.deviceWrites == 1 && !c.refuse) {
            EXPECT_EQ(link.m_dwBytesWritten, static_cast<DWORD>(c.length - c.shortenBy));
        }
    }
}

}  // namespace
}  // namespace posbench::printer::testing
