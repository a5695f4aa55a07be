#include "serial/serial_port.h"

#include <cstdio>

#include "platform/ui/message_box.h"

IMPLEMENT_DYNAMIC(CSerialPort, CObject)

namespace {

// Shows the system's own text for the error of a refused open.
void ShowOpenError() {
    const DWORD error = GetLastError();
    char* text = nullptr;
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0, nullptr);
    MessageBoxA(nullptr, text != nullptr ? text : "", "Error", MB_OK | MB_ICONINFORMATION);
    if (text != nullptr) LocalFree(text);
}

void ApplyFlowControl(DCB& dcb, FlowControl flowControl) {
    switch (flowControl) {
        case NoFlowControl:
            dcb.fOutxCtsFlow = 0;
            dcb.fOutxDsrFlow = 0;
            dcb.fOutX = 0;
            dcb.fInX = 0;
            break;
        case CtsRtsFlowControl:
            dcb.fOutxCtsFlow = 1;
            dcb.fOutxDsrFlow = 0;
            dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
            dcb.fOutX = 0;
            dcb.fInX = 0;
            break;
        case CtsDtrFlowControl:
            dcb.fOutxCtsFlow = 1;
            dcb.fOutxDsrFlow = 0;
            dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
            dcb.fOutX = 0;
            dcb.fInX = 0;
            break;
        case DsrRtsFlowControl:
            dcb.fOutxCtsFlow = 0;
            dcb.fOutxDsrFlow = 1;
            dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
            dcb.fOutX = 0;
            dcb.fInX = 0;
            break;
        case DsrDtrFlowControl:
            dcb.fOutxCtsFlow = 0;
            dcb.fOutxDsrFlow = 1;
            dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
            dcb.fOutX = 0;
            dcb.fInX = 0;
            break;
        case XonXoffFlowControl:
            dcb.fOutxCtsFlow = 0;
            dcb.fOutxDsrFlow = 0;
            dcb.fOutX = 1;
            dcb.fInX = 1;
            dcb.XonChar = 0x11;
            dcb.XoffChar = 0x13;
            dcb.XonLim = 100;
            dcb.XoffLim = 100;
            break;
        default:
            break;
    }
}

}  // namespace

CSerialPort::CSerialPort() : m_hPort(INVALID_HANDLE_VALUE), m_bOverlapped(FALSE) {}

CSerialPort::~CSerialPort() {
    Close();
}

BOOL CSerialPort::Open(int port, DWORD baudRate, Parity parity, BYTE dataBits, StopBits stopBits,
                       FlowControl flowControl, BOOL overlapped) {
    char name[32];
    std::snprintf(name, sizeof name, "\\\\.\\COM%d", port);
    m_hPort = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
    if (m_hPort == INVALID_HANDLE_VALUE) {
        ShowOpenError();
        return FALSE;
    }
    m_bOverlapped = overlapped;

    // A failed read leaves a zeroed record; only the members set below matter.
    DCB dcb;
    GetCommState(m_hPort, &dcb);
    dcb.BaudRate = baudRate;
    if (parity >= NoParity && parity <= SpaceParity) dcb.Parity = static_cast<BYTE>(parity);
    dcb.ByteSize = dataBits;
    if (stopBits >= OneStopBit && stopBits <= TwoStopBits)
        dcb.StopBits = static_cast<BYTE>(stopBits);
    dcb.fDsrSensitivity = 0;
    ApplyFlowControl(dcb, flowControl);
    SetCommState(m_hPort, &dcb);
    return TRUE;
}

BOOL CSerialPort::Close() {
    if (m_hPort == INVALID_HANDLE_VALUE) return TRUE;
    const BOOL closed = CloseHandle(m_hPort);
    m_hPort = INVALID_HANDLE_VALUE;
    m_bOverlapped = FALSE;
    return closed;
}

BOOL CSerialPort::IsOpen() const {
    return m_hPort != INVALID_HANDLE_VALUE;
}

DWORD CSerialPort::Read(void* buffer, DWORD count) {
    DWORD read = 0;
    ReadFile(m_hPort, buffer, count, &read, nullptr);
    return read;
}

DWORD CSerialPort::Write(const void* buffer, DWORD count) {
    DWORD written = 0;
    WriteFile(m_hPort, buffer, count, &written, nullptr);
    return written;
}

BOOL CSerialPort::GetState(DCB& dcb) {
    return GetCommState(m_hPort, &dcb);
}
BOOL CSerialPort::SetState(DCB& dcb) {
    return SetCommState(m_hPort, &dcb);
}
BOOL CSerialPort::Escape(DWORD function) {
    return EscapeCommFunction(m_hPort, function);
}
BOOL CSerialPort::SetDTR() {
    return Escape(SETDTR);
}
BOOL CSerialPort::SetRTS() {
    return Escape(SETRTS);
}
BOOL CSerialPort::GetTimeouts(COMMTIMEOUTS& timeouts) {
    return GetCommTimeouts(m_hPort, &timeouts);
}
BOOL CSerialPort::SetTimeouts(COMMTIMEOUTS& timeouts) {
    return SetCommTimeouts(m_hPort, &timeouts);
}

void CSerialPort::OnTransferComplete(DWORD, DWORD, OVERLAPPED* overlapped) {
    delete overlapped;
}
