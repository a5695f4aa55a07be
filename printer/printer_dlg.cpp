#include "printer/printer_dlg.h"

#include <cstdio>

#include "platform/base/uint_array.h"
#include "platform/launch/launch.h"
#include "platform/sound/sound.h"
#include "printer/corvane_resource_ids.h"
#include "printer/printer_link.h"
#include "printer/the_printer_link.h"
#include "serial/enum_com_ports.h"
#include "shell/resource_ids.h"

namespace {

using posbench::printer::ThePrinterLink;

constexpr char kComBusyText[] =
    "A Port is Already Open\nExit The Application\nRestart Application To Select Another Port";
constexpr char kLptBusyText[] =
    "A Port is Already Open\nExit Application\nRestart Application To Select Another Port";
constexpr char kPortBusyTitle[] = "Port Open Error";
constexpr char kPrinterBusyText[] =
    "A Printer is Already Open\nExit Application\nRestart Application To Select Another Port";
constexpr char kPrinterSelectionTitle[] = "Printer Selection Error";
constexpr char kPrinterFailureText[] = "Could Not Open Selected Printer";

constexpr char kDrawerProgram[] = "c:\\pos\\drovak.exe";
constexpr char kDrawerDirectory[] = "c:\\pos";

void StartDrawerProgram(const char* drawer) {
    // The outcome is not examined: a missing drawer program is no matter for the dialog.
    ShellExecuteA(nullptr, "open", kDrawerProgram, drawer, kDrawerDirectory, SW_HIDE);
}

}  // namespace

CPrinterDlg::CPrinterDlg(CWnd* parent) : CMainDlgBase(IDD_MAIN_DIALOG, parent) {}

CPrinterDlg::~CPrinterDlg() = default;

void CPrinterDlg::DoDataExchange(CDataExchange* dx) {
    CMainDlgBase::DoDataExchange(dx);
    DDX_Control(dx, IDC_BARCODE_POS, m_btnBarcodePos);
    DDX_Control(dx, IDC_CUT, m_btnCut);
    DDX_Control(dx, IDC_INIT_PRINTER, m_btnInitPrinter);
    DDX_Control(dx, IDC_VERSION, m_stVersion);
    DDX_Control(dx, IDC_PRINT_SAMPLE, m_btnPrintSample);
    DDX_Control(dx, IDC_EMPHASIZE, m_btnEmphasize);
    DDX_Control(dx, IDC_DOUBLE_STRIKE, m_btnDoubleStrike);
    DDX_Control(dx, IDC_FONT_12X24, m_btnFont12x24);
    DDX_Control(dx, IDC_FONT_8X16, m_btnFont8x16);
    DDX_Control(dx, IDC_DOUBLE_WIDE_ON, m_btnDoubleWideOn);
    DDX_Control(dx, IDC_DOUBLE_WIDE_OFF, m_btnDoubleWideOff);
    DDX_Control(dx, IDC_DOUBLE_HIGH_ON, m_btnDoubleHighOn);
    DDX_Control(dx, IDC_DOUBLE_HIGH_OFF, m_btnDoubleHighOff);
    DDX_Control(dx, IDC_GET_READ, m_btnGetRead);
    DDX_Control(dx, IDC_CARD_DATA, m_edCardData);
    DDX_Control(dx, IDC_UPDATE_STATUS, m_btnUpdateStatus);
    DDX_Control(dx, IDC_DRAWER2, m_btnDrawer2);
    DDX_Control(dx, IDC_DRAWER1, m_btnDrawer1);
    DDX_Control(dx, IDC_LINE_FEED, m_btnLineFeed);
    DDX_Control(dx, IDC_PRINT_BARCODE, m_btnPrintBarcode);
    DDX_Control(dx, IDC_PRINT_BARBER_POLE, m_btnBarberPole);
    DDX_Control(dx, IDC_PRINTER, m_cbPrinter);
    DDX_Control(dx, IDC_LPT1, m_btnLpt1);
    DDX_Control(dx, IDC_COM6, m_btnCom6);
    DDX_Control(dx, IDC_COM5, m_btnCom5);
    DDX_Control(dx, IDC_COM4, m_btnCom4);
    DDX_Control(dx, IDC_COM3, m_btnCom3);
    DDX_Control(dx, IDC_COM2, m_btnCom2);
    DDX_Control(dx, IDC_COM1, m_btnCom1);
    DDX_Control(dx, IDC_DRAWER_STATUS, m_edDrawerStatus);
}

BEGIN_MESSAGE_MAP(CPrinterDlg, CMainDlgBase)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_PRINT_BARBER_POLE, OnPrintBarberPole)
ON_BN_CLICKED(IDC_DRAWER1, OnDrawer1)
ON_BN_CLICKED(IDC_DRAWER2, OnDrawer2)
ON_BN_CLICKED(IDC_LPT1, OnPortLpt1)
ON_BN_CLICKED(IDC_COM1, OnPortCom1)
ON_BN_CLICKED(IDC_COM2, OnPortCom2)
ON_BN_CLICKED(IDC_COM3, OnPortCom3)
ON_BN_CLICKED(IDC_COM4, OnPortCom4)
ON_BN_CLICKED(IDC_COM5, OnPortCom5)
ON_BN_CLICKED(IDC_COM6, OnPortCom6)
ON_BN_CLICKED(IDC_UPDATE_STATUS, OnUpdateStatus)
ON_BN_CLICKED(IDC_PRINT_BARCODE, OnPrintBarcode)
ON_BN_CLICKED(IDC_LINE_FEED, OnLineFeed)
ON_BN_CLICKED(IDC_CLOSE_PORT, OnClosePort)
ON_CBN_SELCHANGE(IDC_PRINTER, OnSelchangePrinter)
ON_BN_CLICKED(IDC_DOUBLE_HIGH_ON, OnDoubleHighOn)
ON_BN_CLICKED(IDC_DOUBLE_HIGH_OFF, OnDoubleHighOff)
ON_BN_CLICKED(IDC_DOUBLE_WIDE_ON, OnDoubleWideOn)
ON_BN_CLICKED(IDC_DOUBLE_WIDE_OFF, OnDoubleWideOff)
ON_BN_CLICKED(IDC_FONT_8X16, OnFont8x16)
ON_BN_CLICKED(IDC_FONT_12X24, OnFont12x24)
ON_BN_CLICKED(IDC_EMPHASIZE, OnEmphasize)
ON_BN_CLICKED(IDC_DOUBLE_STRIKE, OnDoubleStrike)
ON_BN_CLICKED(IDC_PRINT_SAMPLE, OnPrintSample)
ON_BN_CLICKED(IDC_INIT_PRINTER, OnInitializePrinter)
ON_BN_CLICKED(IDC_CUT, OnCut)
ON_BN_CLICKED(IDC_BARCODE_POS, OnBarcodePos)
END_MESSAGE_MAP()

BOOL CPrinterDlg::OnInitDialog() {
    CMainDlgBase::OnInitDialog();

    char version[96];
    std::snprintf(version, sizeof version, "Version Zadar IDF %s %s", __DATE__, __TIME__);
    m_stVersion.SetWindowText(version);

    m_nHriPosition = 2;
    PlaySoundA("welcom98.wav", nullptr, SND_ASYNC);
    EndWaitCursor();
    RefreshPortButtons();
    return TRUE;  // the framework sets the focus
}

void CPrinterDlg::RefreshPortButtons() {
    CUIntArray ports;
    EnumComPorts(ports);

    EnableComButtons(FALSE);
    m_btnLpt1.EnableWindow(FALSE);
    EnableFunctions(FALSE);
    // A port that could not be closed keeps every port button off.
    if (ThePrinterLink().IsOpen()) return;

    m_btnLpt1.EnableWindow(TRUE);
    CButton* const comButtons[] = {&m_btnCom1, &m_btnCom2, &m_btnCom3,
                                   &m_btnCom4, &m_btnCom5, &m_btnCom6};
    for (long i = 0; i < ports.GetSize(); ++i) {
        const UINT number = ports[i];
        if (number >= 1 && number <= 6) comButtons[number - 1]->EnableWindow(TRUE);
    }
}

void CPrinterDlg::EnableFunctions(BOOL enable) {
    CButton* const functions[] = {&m_btnBarberPole,   &m_btnPrintSample,   &m_btnLineFeed,
                                  &m_btnGetRead,      &m_btnDoubleWideOn,  &m_btnDoubleWideOff,
                                  &m_btnDoubleHighOn, &m_btnDoubleHighOff, &m_btnFont8x16,
                                  &m_btnFont12x24,    &m_btnDoubleStrike,  &m_btnEmphasize,
                                  &m_btnInitPrinter,  &m_btnPrintBarcode,  &m_btnUpdateStatus,
                                  &m_btnDrawer1,      &m_btnDrawer2};
    for (CButton* button : functions) button->EnableWindow(enable);
    if (enable) m_edCardData.SetWindowText("");
    if (ThePrinterLink().IsOpen()) ThePrinterLink().InitializePrinter();
}

void CPrinterDlg::EnableComButtons(BOOL enable) {
    m_btnCom1.EnableWindow(enable);
    m_btnCom2.EnableWindow(enable);
    m_btnCom3.EnableWindow(enable);
    m_btnCom4.EnableWindow(enable);
    m_btnCom5.EnableWindow(enable);
    m_btnCom6.EnableWindow(enable);
}

void CPrinterDlg::PortOpened() {
    ThePrinterLink().m_bPortSelected = 1;
    EnableComButtons(FALSE);
    EnableFunctions(TRUE);
}

void CPrinterDlg::OpenPortFromButton(const char* portName, const char* busyText,
                                     const char* failureText, const char* failureTitle) {
    CPrinterLink& link = ThePrinterLink();
    if (link.m_bPortSelected) {
        PlaySoundA("message.wav", nullptr, SND_ASYNC);
        MessageBox(busyText, kPortBusyTitle, MB_ICONINFORMATION);
        return;
    }
    PlaySoundA("startsnd.wav", nullptr, SND_ASYNC);
    m_strPortName = portName;
    if (link.OpenPort(m_strPortName.c_str())) {
        PortOpened();
        return;
    }
    PlaySoundA("nocomm.wav", nullptr, SND_SYNC);
    PlaySoundA("message.wav", nullptr, SND_ASYNC);
    MessageBox(failureText, failureTitle, MB_OK);
}

void CPrinterDlg::OnPortLpt1() {
    OpenPortFromButton("LPT1", kLptBusyText, "Could Not Open LPT1", "Communications Error KVD100");
}
void CPrinterDlg::OnPortCom1() {
    OpenPortFromButton("COM1", kComBusyText, "Could Not Open COM1", "Communications Error KVD101");
}
void CPrinterDlg::OnPortCom2() {
    OpenPortFromButton("COM2", kComBusyText, "Could Not Open COM2", "Communications Error KVD102");
}
void CPrinterDlg::OnPortCom3() {
    OpenPortFromButton("COM3", kComBusyText, "Could Not Open COM3", "Communications Error KVD103");
}
void CPrinterDlg::OnPortCom4() {
    OpenPortFromButton("COM4", kComBusyText, "Could Not Open COM4", "Communications Error KVD104");
}
void CPrinterDlg::OnPortCom5() {
    OpenPortFromButton("COM5", kComBusyText, "Could Not Open COM5", "Communications Error KVD105");
}
void CPrinterDlg::OnPortCom6() {
    OpenPortFromButton("COM6", kComBusyText, "Could Not Open COM6", "Communications Error KVD106");
}

void CPrinterDlg::OnSelchangePrinter() {
    CPrinterLink& link = ThePrinterLink();
    const int selection = static_cast<int>(m_cbPrinter.SendMessage(CB_GETCURSEL, 0, 0));
    if (selection >= 0) {
        m_cbPrinter.GetLBText(selection, m_strPrinterName);
        if (link.m_bPortSelected) {
            PlaySoundA("message.wav", nullptr, SND_ASYNC);
            MessageBox(kPrinterBusyText, kPrinterSelectionTitle, MB_ICONINFORMATION);
            return;
        }
        PlaySoundA("startsnd.wav", nullptr, SND_ASYNC);
        if (link.OpenPort(m_strPrinterName.c_str())) {
            PortOpened();
            return;
        }
    }
    PlaySoundA("nocomm.wav", nullptr, SND_SYNC);
    PlaySoundA("message.wav", nullptr, SND_ASYNC);
    MessageBox(kPrinterFailureText, kPrinterSelectionTitle, MB_OK);
}

void CPrinterDlg::OnClosePort() {
    // A close that fails is reported by the link, which then stays open.
    ThePrinterLink().ClosePort();
    RefreshPortButtons();
    EnableFunctions(FALSE);
}

void CPrinterDlg::OnCancel() {
    if (ThePrinterLink().m_bPortSelected) ThePrinterLink().ClosePort();
    CMainDlgBase::OnCancel();
}

void CPrinterDlg::OnPrintBarberPole() {
    // The sound ends before the printer starts.
    PlaySoundA("ps.wav", nullptr, SND_SYNC);
    if (!ThePrinterLink().PrintBarberPole())
        MessageBox("Failed to Send to COM Port", "SEND ERROR", MB_ICONINFORMATION);
}

void CPrinterDlg::OnLineFeed() {
    static const BYTE kLineFeed[] = {0x0A, 0x0D};
    if (!ThePrinterLink().Write(kLineFeed, sizeof kLineFeed))
        MessageBox("Failded to send Line Feed", "ERROR SENDING", MB_ICONINFORMATION);
}

void CPrinterDlg::OnDrawer1() {
    StartDrawerProgram("1");
}
void CPrinterDlg::OnDrawer2() {
    StartDrawerProgram("2");
}

void CPrinterDlg::OnUpdateStatus() {
    // No drawer is asked: the text is always the same.
    m_edDrawerStatus.SetWindowText("Cash Drawer Closed");
    PlaySoundA("DrawerClose.wav", nullptr, SND_SYNC);
}

void CPrinterDlg::OnPrintBarcode() {
    ThePrinterLink().PrintTestBarcode();
}
void CPrinterDlg::OnPrintSample() {
    ThePrinterLink().PrintSample();
}
void CPrinterDlg::OnDoubleHighOn() {
    ThePrinterLink().SetDoubleHeight(TRUE);
}
void CPrinterDlg::OnDoubleHighOff() {
    ThePrinterLink().SetDoubleHeight(FALSE);
}
void CPrinterDlg::OnDoubleWideOn() {
    ThePrinterLink().SetDoubleWidth(TRUE);
}
void CPrinterDlg::OnDoubleWideOff() {
    ThePrinterLink().SetDoubleWidth(FALSE);
}
void CPrinterDlg::OnFont8x16() {
    ThePrinterLink().SelectFont8x16();
}
void CPrinterDlg::OnFont12x24() {
    ThePrinterLink().SelectFont12x24();
}
void CPrinterDlg::OnEmphasize() {
    CPrinterLink& link = ThePrinterLink();
    link.SetEmphasized(link.IsEmphasized() ? FALSE : TRUE);
}
void CPrinterDlg::OnDoubleStrike() {
    // There is no "off" button.
    ThePrinterLink().SetDoubleStrike(TRUE);
}
void CPrinterDlg::OnInitializePrinter() {
    ThePrinterLink().InitializePrinter();
}
void CPrinterDlg::OnCut() {
    ThePrinterLink().Cut();
}

void CPrinterDlg::OnBarcodePos() {
    // The counter moves whether or not a port is open.
    ++m_nHriPosition;
    if (m_nHriPosition > 3) m_nHriPosition = 0;
    ThePrinterLink().SetHriPosition(m_nHriPosition);
}
