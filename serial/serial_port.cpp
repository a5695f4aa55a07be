/*
 * Keeps one device handle and passes it to the platform's file and comm calls. Open stores the
 * handle and then edits the line settings; Close gives it up, and the destructor runs Close.
 * INVALID_HANDLE_VALUE in m_hPort marks the closed state that IsOpen and Close test. Read and
 * Write return only a byte count, so 0 can mean an error as well as a time-out without data.
 */
#include "serial/serial_port.h"

#include <cstdio>

#include "platform/ui/message_box.h"
#include "serial/line_settings.h"

IMPLEMENT_DYNAMIC(CSerialPort, CObject)
IMPLEMENT_DYNAMIC(CSerialException, CException)

namespace {

// Shows the system's own text for the error of a refused open.
void ShowOpenError() {
    // Taken first, because a later platform call may overwrite the thread's last error.
    const DWORD error = GetLastError();
    char* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in text, hence the
    // cast and the LocalFree below. When no message is found text stays null and the box is empty.
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0, nullptr);
    MessageBoxA(nullptr, text != nullptr ? text : "", "Error", MB_OK | MB_ICONINFORMATION);
    if (text != nullptr) LocalFree(text);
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
    // Share mode 0 asks for exclusive use.
    m_hPort = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
    if (m_hPort == INVALID_HANDLE_VALUE) {
        ShowOpenError();
        return FALSE;
    }
    m_bOverlapped = overlapped;

    // Neither call is checked: a driver that refuses part of the settings still leaves an
    // open device, and GetState tells what it holds. A failed read leaves a zeroed record.
    DCB dcb;
    GetCommState(m_hPort, &dcb);
    posbench::serial::ApplyLineSettings(dcb, baudRate, parity, dataBits, stopBits, flowControl);
    SetCommState(m_hPort, &dcb);
    return TRUE;
}

BOOL CSerialPort::Close() {
    if (m_hPort == INVALID_HANDLE_VALUE) return TRUE;
    const BOOL closed = CloseHandle(m_hPort);
    // Forgetting the handle makes a second Close, such as the destructor's, return early instead
    // of closing it twice.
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

// The record must have come from new; an override takes over its deletion.
void CSerialPort::OnTransferComplete(DWORD, DWORD, OVERLAPPED* overlapped) {
    delete overlapped;
}
