/*
 * Runs the operator's side of the scale tool. The combo choices are kept in members, opening
 * passes them to the one shared scale link, and a weight request turns the link's reply buffer
 * into display text and, where one can be decoded, a status. Settings are locked while the port is
 * open, because the link takes them only when it opens. The reply field's colour follows
 * m_bCollecting and the status field's colour follows the link, so both must be up to date before
 * the text of their field is set.
 */
#include "scale/scale_dlg.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/base/uint_array.h"
#include "scale/render_reply.h"
#include "scale/scale_instances.h"
#include "scale/scale_link.h"
#include "scale/scale_status.h"
#include "scale/valmora_resource_ids.h"
#include "serial/enum_com_ports.h"
#include "serial/line_settings.h"
#include "shell/resource_ids.h"

namespace {

using posbench::scale::TheScaleLink;

const char* const kBaudRates[] = {"110",   "300",   "600",    "1200",   "2400",
                                  "4800",  "9600",  "14400",  "19200",  "38400",
                                  "56000", "57600", "115200", "128000", "256000"};
// OnSelchangeParity and OnSelchangeStopBits compare the selected text with these strings, so a
// changed text here needs the same change there.
const char* const kParities[] = {"None", "Odd", "Even", "Mark", "Space"};
const char* const kStopBits[] = {"1", "1.5", "2"};
const char* const kDataBits[] = {"4", "5", "6", "7", "8"};

// The defaults are indexes into the tables above and hold only while the combos keep the order in
// which the items were added.
constexpr int kDefaultBaud = 6;  // 9600
constexpr int kDefaultParity = 0;
constexpr int kDefaultStopBits = 0;
constexpr int kDefaultDataBits = 4;  // 8

constexpr const char* kPortClosed = "--- Port Closed ---";
constexpr const char* kCollecting = "COLLECTING DATA";

// Compares without regard to case. Both texts must end together, so "1" does not match "1.5". The
// casts keep characters above 0x7F from reaching tolower as negative values.
bool SameText(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

// The text of the selected item, or false when nothing is selected.
bool SelectedText(const CComboBox& combo, std::string& text) {
    const int index = combo.GetCurSel();
    // The caller's text is left untouched, so m_strPort keeps its last value when no port is
    // selected.
    if (index < 0) return false;
    combo.GetLBText(index, text);
    return true;
}

template <std::size_t N>
void AddItems(CComboBox& combo, const char* const (&items)[N]) {
    for (const char* item : items) combo.AddString(item);
}

}  // namespace

// Port 0 stands for no port chosen, which OnOpenPort refuses.
CScaleDlg::CScaleDlg(CWnd* parent)
    : CMainDlgBase(IDD_MAIN_DIALOG, parent),
      m_nViewMode(HexView),
      m_nStopBits(OneStopBit),
      m_nDataBits(8),
      m_nParity(NoParity),
      m_nBaud(9600),
      m_nPort(0),
      m_crRed(0),
      m_crBlue(0),
      m_crWhite(0),
      m_crGreen(0),
      m_bCollecting(0) {}

// White has no brush to delete, since it serves only as a text colour.
CScaleDlg::~CScaleDlg() {
    m_brRed.DeleteObject();
    m_brBlue.DeleteObject();
    m_brGreen.DeleteObject();
}

// Attaches the members to their controls; none of them can be used before this has run.
void CScaleDlg::DoDataExchange(CDataExchange* dx) {
    CMainDlgBase::DoDataExchange(dx);
    DDX_Control(dx, IDC_STOP_BITS, m_cbStopBits);
    DDX_Control(dx, IDC_PARITY, m_cbParity);
    DDX_Control(dx, IDC_DATA_BITS, m_cbDataBits);
    DDX_Control(dx, IDC_BAUD, m_cbBaud);
    DDX_Control(dx, IDC_PORT, m_cbPort);
    DDX_Control(dx, IDC_REVISION, m_stRevision);
    DDX_Control(dx, IDC_STATUS, m_edStatus);
    DDX_Control(dx, IDC_REPLY, m_edReply);
    DDX_Control(dx, IDC_GET_WEIGHT, m_btnGetWeight);
}

BEGIN_MESSAGE_MAP(CScaleDlg, posbench::shell::CMainDlgBase)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_GET_WEIGHT, OnGetWeight)
ON_WM_CTLCOLOR()
ON_CBN_SELCHANGE(IDC_PORT, OnSelchangePort)
ON_CBN_SELCHANGE(IDC_BAUD, OnSelchangeBaud)
ON_CBN_SELCHANGE(IDC_DATA_BITS, OnSelchangeDataBits)
ON_CBN_SELCHANGE(IDC_PARITY, OnSelchangeParity)
ON_CBN_SELCHANGE(IDC_STOP_BITS, OnSelchangeStopBits)
ON_BN_CLICKED(IDC_OPEN_PORT, OnOpenPort)
ON_BN_CLICKED(IDC_CLOSE_PORT, OnClosePort)
ON_BN_CLICKED(IDC_VERBOSE, OnVerbose)
ON_BN_CLICKED(IDC_HEX, OnHex)
END_MESSAGE_MAP()

BOOL CScaleDlg::OnInitDialog() {
    // Comes first because the control members used below are attached in the course of it, through
    // DoDataExchange.
    CMainDlgBase::OnInitDialog();

    char revised[64];
    // The compiler sets date and time when it translates this file, so a change elsewhere alone
    // does not move them.
    std::snprintf(revised, sizeof revised, "Revised %s %s", __DATE__, __TIME__);
    m_stRevision.SetWindowText(revised);

    FillCombos();
    SetClosedState();
    // FillCombos selects no port, so the operator has to pick one before opening.
    m_nPort = 0;
    m_nViewMode = HexView;

    m_crRed = RGB(255, 0, 0);
    m_crBlue = RGB(0, 0, 255);
    m_crWhite = RGB(255, 255, 255);
    m_crGreen = RGB(0, 180, 0);
    // A second run of the same object keeps the brushes it made the first time.
    m_brRed.CreateSolidBrush(m_crRed);
    m_brBlue.CreateSolidBrush(m_crBlue);
    m_brGreen.CreateSolidBrush(m_crGreen);

    m_bCollecting = 0;
    m_edStatus.SetWindowText(kPortClosed);
    return TRUE;  // the focus goes to the first tab stop, EXIT
}

void CScaleDlg::FillCombos() {
    CUIntArray ports;
    EnumComPorts(ports);
    for (long i = 0; i < ports.GetSize(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(ports[i]));
        m_cbPort.AddString(number);  // the list sorts them as text: "10" before "2"
    }

    AddItems(m_cbBaud, kBaudRates);
    m_cbBaud.SetCurSel(kDefaultBaud);
    // SetCurSel sends no selection notification, so the handler is called directly to bring the
    // member in line with the combo. The three combos below need the same.
    OnSelchangeBaud();

    AddItems(m_cbParity, kParities);
    m_cbParity.SetCurSel(kDefaultParity);
    OnSelchangeParity();

    AddItems(m_cbStopBits, kStopBits);
    m_cbStopBits.SetCurSel(kDefaultStopBits);
    OnSelchangeStopBits();

    AddItems(m_cbDataBits, kDataBits);
    m_cbDataBits.SetCurSel(kDefaultDataBits);
    OnSelchangeDataBits();
}

// Switches controls only; the link must be closed by the caller.
void CScaleDlg::SetClosedState() {
    m_btnGetWeight.EnableWindow(FALSE);
    m_cbPort.EnableWindow(TRUE);
    m_cbBaud.EnableWindow(TRUE);
    m_cbParity.EnableWindow(TRUE);
    m_cbStopBits.EnableWindow(TRUE);
    m_cbDataBits.EnableWindow(TRUE);
}

// The combos are frozen because a new choice would not reach a port that is already open.
void CScaleDlg::SetOpenState() {
    m_btnGetWeight.EnableWindow(TRUE);
    m_cbPort.EnableWindow(FALSE);
    m_cbBaud.EnableWindow(FALSE);
    m_cbParity.EnableWindow(FALSE);
    m_cbStopBits.EnableWindow(FALSE);
    m_cbDataBits.EnableWindow(FALSE);
}

// Only a change of the list selection reaches these; text typed into a combo's edit
// field changes nothing.
void CScaleDlg::OnSelchangePort() {
    if (!SelectedText(m_cbPort, m_strPort)) {
        m_nPort = 0;
        return;
    }
    // Read from the text and not from the index, since the list is sorted as text and holds only
    // the ports found.
    m_nPort = std::atoi(m_strPort.c_str());
}

void CScaleDlg::OnSelchangeBaud() {
    std::string text;
    m_nBaud = SelectedText(m_cbBaud, text) ? std::atoi(text.c_str()) : 0;
}

void CScaleDlg::OnSelchangeDataBits() {
    std::string text;
    // The item text is the value itself, "7" giving 7; with nothing selected the member becomes 0.
    m_nDataBits = SelectedText(m_cbDataBits, text) ? static_cast<BYTE>(std::atoi(text.c_str())) : 0;
}

void CScaleDlg::OnSelchangeParity() {
    std::string text;
    if (!SelectedText(m_cbParity, text)) {
        m_nParity = 0;
        return;
    }
    // Matching by text makes the list order irrelevant here. A text that matches no name keeps the
    // previous parity.
    if (SameText(text, "Even"))
        m_nParity = EvenParity;
    else if (SameText(text, "None"))
        m_nParity = NoParity;
    else if (SameText(text, "Mark"))
        m_nParity = MarkParity;
    else if (SameText(text, "Odd"))
        m_nParity = OddParity;
    else if (SameText(text, "Space"))
        m_nParity = SpaceParity;
}

void CScaleDlg::OnSelchangeStopBits() {
    std::string text;
    if (!SelectedText(m_cbStopBits, text)) {
        m_nStopBits = 0;
        return;
    }
    // Compared as text because a conversion with atoi would turn "1.5" into 1.
    if (SameText(text, "1"))
        m_nStopBits = OneStopBit;
    else if (SameText(text, "1.5"))
        m_nStopBits = OnePointFiveStopBits;
    else if (SameText(text, "2"))
        m_nStopBits = TwoStopBits;
}

void CScaleDlg::OnOpenPort() {
    if (m_nPort == 0) {
        MessageBox("You must configure the port before opening", "Configure Port", MB_OK);
        return;
    }
    // A failed open returns before any control is switched, so the buttons, combos and status text
    // stay as they were.
    if (!TheScaleLink().Open(m_nPort, static_cast<DWORD>(m_nBaud), m_nDataBits, m_nParity,
                             m_nStopBits))
        return;
    SetOpenState();
    char opened[32];
    std::snprintf(opened, sizeof opened, "COM %d Opened", m_nPort);
    // Setting the text repaints the field, and OnCtlColor then finds the link open and picks
    // green.
    m_edStatus.SetWindowText(opened);
}

void CScaleDlg::OnClosePort() {
    // Closed before the status text is set, so that the repaint finds the link closed and turns
    // the field red.
    TheScaleLink().Close();
    SetClosedState();
    m_edStatus.SetWindowText(kPortClosed);
}

void CScaleDlg::OnGetWeight() {
    // Set before the reply text changes, so that the field is painted red while the request runs.
    m_bCollecting = 1;
    m_btnGetWeight.SetWindowText(kCollecting);
    m_btnGetWeight.EnableWindow(FALSE);
    // Painted now: the request blocks the window until it ends.
    m_edReply.SetWindowText(kCollecting);
    m_edReply.UpdateWindow();

    CScaleLink& link = TheScaleLink();
    // On failure m_bCollecting stays 1 until a later request succeeds.
    if (!link.RequestWeight()) {
        m_edReply.SetWindowText("No Data");  // still collecting: stays on red
    } else {
        // The whole reply buffer is passed; RenderReply finds the end of the reply by its zero
        // byte or ETX.
        const posbench::scale::RenderedReply reply = RenderReply(
            std::span<const std::uint8_t>(link.m_Reply), static_cast<ViewMode>(m_nViewMode));
        // Only a reply that ended on ETX is decoded for a status; one without it is still
        // displayed. When there is no text for the decoded status, the status field keeps what it
        // showed.
        if (reply.endedOnEtx) {
            if (const char* status =
                    posbench::scale::ScaleStatusText(DecodeScaleStatus(reply.walked)))
                m_edStatus.SetWindowText(status);
        }
        // Cleared before the text is set, so that the repaint turns the field blue.
        m_bCollecting = 0;
        m_edReply.SetWindowText(reply.text);
    }

    // Reached on success and failure alike, so the operator can always ask again.
    m_btnGetWeight.EnableWindow(TRUE);
    m_btnGetWeight.SetWindowText("GET WEIGHT");
}

// Takes effect with the next weight request; a reply already on display is not rendered again.
void CScaleDlg::OnVerbose() {
    m_nViewMode = VerboseView;
}

void CScaleDlg::OnHex() {
    m_nViewMode = HexView;
}

HBRUSH CScaleDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    // Windows reports read-only and disabled edit fields as CTLCOLOR_STATIC, so that kind is
    // accepted along with CTLCOLOR_EDIT.
    const bool colouredKind =
        ctlColor == CTLCOLOR_MSGBOX || ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_STATIC;
    const int id = wnd != nullptr ? wnd->GetDlgCtrlID() : 0;
    if (!colouredKind || dc == nullptr) return CMainDlgBase::OnCtlColor(dc, wnd, ctlColor);

    if (id == IDC_REPLY) {
        // The background colour behind the letters and the returned brush must match, or the text
        // would stand on a patch of another colour.
        dc->SetBkColor(m_bCollecting ? m_crRed : m_crBlue);
        dc->SetTextColor(m_crWhite);
        return m_bCollecting ? m_brRed : m_brBlue;
    }
    if (id == IDC_STATUS) {
        // Asks the link each time instead of keeping a copy, so the colour cannot drift from the
        // port's real state.
        const bool open = TheScaleLink().IsOpen();
        dc->SetBkColor(open ? m_crGreen : m_crRed);
        dc->SetTextColor(m_crWhite);
        return open ? m_brGreen : m_brRed;
    }
    return CMainDlgBase::OnCtlColor(dc, wnd, ctlColor);
}

void CScaleDlg::OnCancel() {
    // Runs while the dialog's controls still exist, because OnClosePort writes to them; it is
    // called whether or not a port is open.
    OnClosePort();
    CMainDlgBase::OnCancel();
}
