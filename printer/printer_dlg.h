#pragma once
// CPrinterDlg: Corvane's only window. The operator opens one printer port with a port
// button, sends single commands and the test print jobs, starts the drawer program for
// cash drawer 1 or 2, and closes the port again. The dialog keeps no device state of
// its own beyond the HRI position counter: the one printer link owns the port, the
// print modes and the port-selected flag.
#include <string>

#include "platform/ui/framework.h"
#include "shell/main_dlg_base.h"

class CPrinterDlg : public posbench::shell::CMainDlgBase {
  public:
    explicit CPrinterDlg(CWnd* parent = nullptr);
    ~CPrinterDlg() override;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    afx_msg void OnPrintBarberPole();
    afx_msg void OnDrawer1();
    afx_msg void OnDrawer2();
    afx_msg void OnPortLpt1();
    afx_msg void OnPortCom1();
    afx_msg void OnPortCom2();
    afx_msg void OnPortCom3();
    afx_msg void OnPortCom4();
    afx_msg void OnPortCom5();
    afx_msg void OnPortCom6();
    afx_msg void OnUpdateStatus();
    afx_msg void OnPrintBarcode();
    afx_msg void OnLineFeed();
    afx_msg void OnClosePort();
    afx_msg void OnSelchangePrinter();
    afx_msg void OnDoubleHighOn();
    afx_msg void OnDoubleHighOff();
    afx_msg void OnDoubleWideOn();
    afx_msg void OnDoubleWideOff();
    afx_msg void OnFont8x16();
    afx_msg void OnFont12x24();
    afx_msg void OnEmphasize();
    afx_msg void OnDoubleStrike();
    afx_msg void OnPrintSample();
    afx_msg void OnInitializePrinter();
    afx_msg void OnCut();
    afx_msg void OnBarcodePos();

    // Disables every port button, then enables LPT1 and the COM1 to COM6 buttons of
    // the ports present, unless a port is open.
    void RefreshPortButtons();
    // Switches the 17 function buttons; also resets the printer when a port is open.
    void EnableFunctions(BOOL enable);
    void EnableComButtons(BOOL enable);
    void OpenPortFromButton(const char* portName, const char* busyText, const char* failureText,
                            const char* failureTitle);
    // What follows a successful open, from a port button or the printer list.
    void PortOpened();

    BYTE m_nHriPosition = 0;
    std::string m_strPortName;
    CButton m_btnBarcodePos;
    CButton m_btnCut;
    CButton m_btnInitPrinter;
    CStatic m_stVersion;
    CButton m_btnPrintSample;
    CButton m_btnEmphasize;
    CButton m_btnDoubleStrike;
    CButton m_btnFont12x24;
    CButton m_btnFont8x16;
    CButton m_btnDoubleWideOn;
    CButton m_btnDoubleWideOff;
    CButton m_btnDoubleHighOn;
    CButton m_btnDoubleHighOff;
    CButton m_btnGetRead;
    CEdit m_edCardData;
    CButton m_btnUpdateStatus;
    CButton m_btnDrawer2;
    CButton m_btnDrawer1;
    CButton m_btnLineFeed;
    CButton m_btnPrintBarcode;
    CButton m_btnBarberPole;
    CComboBox m_cbPrinter;
    CButton m_btnLpt1;
    CButton m_btnCom6;
    CButton m_btnCom5;
    CButton m_btnCom4;
    CButton m_btnCom3;
    CButton m_btnCom2;
    CButton m_btnCom1;
    CEdit m_edDrawerStatus;
    // m_hIcon comes with CMainDlgBase.
    std::string m_strPrinterName;

    DECLARE_MESSAGE_MAP()
};
