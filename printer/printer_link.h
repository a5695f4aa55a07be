#pragma once
// CPrinterLink: the printer tool's one connection to the receipt printer. It opens a
// device by name at 115200 baud, 8N1, RTS/CTS, writes raw bytes, and holds the printer
// state (print-mode byte, line width, barcode system) that the ESC/POS commands and the
// test print jobs work from. The commands and jobs use only IsOpen, Write and that
// state, so they run against any byte sink (see printer_device_calls.h).
#include "platform/comm/comm.h"
#include "printer/escpos_commands.h"

class CPrinterLink {
  public:
    CPrinterLink() = default;
    CPrinterLink(const CPrinterLink&) = delete;
    CPrinterLink& operator=(const CPrinterLink&) = delete;
    // Releases the error text; does not close the device.
    virtual ~CPrinterLink();

    // Device side.
    BOOL OpenPort(const char* name);
    BOOL ClosePort();
    BOOL IsOpen() const { return m_bOpen; }
    BOOL Write(const void* data, LONG length);
    void SetBarcodeSystem(BYTE system) { m_byBarcodeSystem = system; }

    // ESC/POS commands.
    void SelectFont8x16();
    void SelectFont12x24();
    void SetEmphasized(BOOL on);
    BOOL IsEmphasized() const;
    void SetDoubleHeight(BOOL on);
    void SetDoubleWidth(BOOL on);
    void SetDoubleStrike(BOOL on);
    void InitializePrinter();
    BOOL Cut();
    void SetHriPosition(BYTE position);
    void SendDc2Colon(BYTE value);
    BOOL PrintBarcode(const void* data, LONG length);

    // Test print jobs.
    BOOL PrintBarberPole();
    BOOL PrintSample();
    BOOL PrintTestBarcode();

    BYTE m_byBarcodeSystem = posbench::printer::kBarcodeSystemEan13;
    BOOL m_bPortSelected = 0;
    DWORD m_dwBytesWritten = 0;
    char* m_pszErrorText = nullptr;
    LONG m_nLineWidth = posbench::printer::kLineWidthAtStart;
    BOOL m_bOpen = 0;
    HANDLE m_hPort = INVALID_HANDLE_VALUE;
    BYTE m_byPrintMode = 0;

  private:
    // Sets or clears one bit of the print-mode byte, then sends ESC ! with the whole
    // byte when open. Returns whether the command was written.
    BOOL ChangePrintMode(BYTE mask, BOOL on);
    // Sends a two-byte command followed by one parameter byte, when open.
    BOOL SendWithParameter(const BYTE (&command)[2], BYTE parameter);
    // Fetches the system's text for code into m_pszErrorText and shows it.
    void ReportSystemError(DWORD code, const char* caption, UINT icon);
    void ReleaseErrorText();
};
