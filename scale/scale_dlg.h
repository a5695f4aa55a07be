#pragma once
// Valmora's main window: the operator picks a COM port and the line settings, opens
// and closes the port, asks the scale for its weight and reads the reply and the
// scale's status in two coloured boxes. All device work goes through the one scale
// link and blocks the window while it runs.
#include <string>

#include "platform/ui/framework.h"
#include "shell/main_dlg_base.h"

class CScaleDlg : public posbench::shell::CMainDlgBase {
  public:
    explicit CScaleDlg(CWnd* parent = nullptr);
    ~CScaleDlg() override;

    int m_nViewMode;  // a ViewMode
    BYTE m_nStopBits;
    BYTE m_nDataBits;
    BYTE m_nParity;
    int m_nBaud;
    int m_nPort;  // 0 while no port is chosen
    std::string m_strPort;
    CBrush m_brRed;
    CBrush m_brBlue;
    CBrush m_brGreen;
    COLORREF m_crRed;
    COLORREF m_crBlue;
    COLORREF m_crWhite;
    COLORREF m_crGreen;
    int m_bCollecting;  // set while a request runs, and left set when it got nothing
    CComboBox m_cbStopBits;
    CComboBox m_cbParity;
    CComboBox m_cbDataBits;
    CComboBox m_cbBaud;
    CComboBox m_cbPort;
    CStatic m_stRevision;
    CEdit m_edStatus;
    CEdit m_edReply;
    CButton m_btnGetWeight;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    void FillCombos();
    void SetClosedState();
    void SetOpenState();

    afx_msg void OnGetWeight();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnSelchangePort();
    afx_msg void OnSelchangeBaud();
    afx_msg void OnSelchangeDataBits();
    afx_msg void OnSelchangeParity();
    afx_msg void OnSelchangeStopBits();
    afx_msg void OnOpenPort();
    afx_msg void OnClosePort();
    afx_msg void OnVerbose();
    afx_msg void OnHex();

    DECLARE_MESSAGE_MAP()
};
