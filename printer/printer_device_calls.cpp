#include "printer/printer_device_calls.h"

namespace posbench::printer {
namespace {
PrinterDeviceCalls g_systemCalls;
PrinterDeviceCalls* g_installed = nullptr;
}  // namespace

HANDLE PrinterDeviceCalls::CreateFile(const char* path, DWORD access, DWORD shareMode,
                                      void* security, DWORD disposition, DWORD flags,
                                      HANDLE templateFile) {
    return ::CreateFileA(path, access, shareMode, security, disposition, flags, templateFile);
}

BOOL PrinterDeviceCalls::GetCommState(HANDLE handle, DCB* dcb) {
    return ::GetCommState(handle, dcb);
}

BOOL PrinterDeviceCalls::SetCommState(HANDLE handle, DCB* dcb) {
    return ::SetCommState(handle, dcb);
}

BOOL PrinterDeviceCalls::SetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) {
    return ::SetCommTimeouts(handle, timeouts);
}

BOOL PrinterDeviceCalls::WriteFile(HANDLE handle, const void* data, DWORD count, DWORD* written,
                                   void* overlapped) {
    return ::WriteFile(handle, data, count, written, overlapped);
}

BOOL PrinterDeviceCalls::CloseHandle(HANDLE handle) {
    return ::CloseHandle(handle);
}

DWORD PrinterDeviceCalls::GetLastError() {
    return ::GetLastError();
}

PrinterDeviceCalls& CurrentPrinterDeviceCalls() {
    return g_installed != nullptr ? *g_installed : g_systemCalls;
}

ScopedPrinterDeviceCalls::ScopedPrinterDeviceCalls(PrinterDeviceCalls& calls)
    : m_previous(g_installed) {
    g_installed = &calls;
}

ScopedPrinterDeviceCalls::~ScopedPrinterDeviceCalls() {
    g_installed = m_previous;
}

}  // namespace posbench::printer
