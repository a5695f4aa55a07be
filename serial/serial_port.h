#pragma once
// One serial device, addressed by its COM port number: open with a full set of line
// settings, blocking transfers, line configuration, time-outs and modem lines.
// Failures come back as results; only a refused open is shown to the operator, and the
// port's exception class exists as a class only: nothing creates or throws one.
#include "platform/base/object.h"
#include "platform/comm/comm.h"
#include "platform/comm/overlapped.h"
#include "serial/line_settings.h"

class CSerialPort : public CObject {
    DECLARE_DYNAMIC(CSerialPort)
  public:
    CSerialPort();
    ~CSerialPort() override;

    // Must not be called while a device is open. A refused open shows the system's text
    // for the error in a box captioned "Error" and returns FALSE. Otherwise the line
    // configuration is edited and applied without checking, and TRUE is returned: read
    // the configuration back with GetState to learn what the driver took.
    BOOL Open(int port, DWORD baudRate, Parity parity, BYTE dataBits, StopBits stopBits,
              FlowControl flowControl, BOOL overlapped);
    // The platform's result of closing; TRUE when no device was open. The handle is
    // given up even when the close fails.
    BOOL Close();
    BOOL IsOpen() const;

    // One blocking transfer under the time-outs in force; the bytes moved.
    DWORD Read(void* buffer, DWORD count);
    DWORD Write(const void* buffer, DWORD count);

    BOOL GetState(DCB& dcb);
    BOOL SetState(DCB& dcb);
    BOOL Escape(DWORD function);
    BOOL SetDTR();
    BOOL SetRTS();
    BOOL GetTimeouts(COMMTIMEOUTS& timeouts);
    BOOL SetTimeouts(COMMTIMEOUTS& timeouts);

    // Completion hook for asynchronous transfers; by default it deletes the record.
    virtual void OnTransferComplete(DWORD errorCode, DWORD bytesTransferred,
                                    OVERLAPPED* overlapped);

    HANDLE m_hPort;
    BOOL m_bOverlapped;
};

class CSerialException : public CException {
    DECLARE_DYNAMIC(CSerialException)
  public:
    explicit CSerialException(DWORD error = 0) : m_dwError(error) {}

    DWORD m_dwError;  // the platform's error code
};
