#pragma once
// The device calls of the printer link. Each calls the system; a test puts its own in
// place with a ScopedPrinterDeviceCalls for as long as that object lives, so that the
// command set and the print jobs run against a recording byte sink that can also refuse
// chosen writes.
#include "platform/comm/comm.h"

namespace posbench::printer {

class PrinterDeviceCalls {
  public:
    virtual ~PrinterDeviceCalls() = default;
    virtual HANDLE CreateFile(const char* path, DWORD access, DWORD shareMode, void* security,
                              DWORD disposition, DWORD flags, HANDLE templateFile);
    virtual BOOL GetCommState(HANDLE handle, DCB* dcb);
    virtual BOOL SetCommState(HANDLE handle, DCB* dcb);
    virtual BOOL SetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts);
    virtual BOOL WriteFile(HANDLE handle, const void* data, DWORD count, DWORD* written,
                           void* overlapped);
    virtual BOOL CloseHandle(HANDLE handle);
    virtual DWORD GetLastError();
};

// The calls in use: the ones installed last, else the system's.
PrinterDeviceCalls& CurrentPrinterDeviceCalls();

class ScopedPrinterDeviceCalls {
  public:
    explicit ScopedPrinterDeviceCalls(PrinterDeviceCalls& calls);
    ~ScopedPrinterDeviceCalls();
    ScopedPrinterDeviceCalls(const ScopedPrinterDeviceCalls&) = delete;
    ScopedPrinterDeviceCalls& operator=(const ScopedPrinterDeviceCalls&) = delete;

  private:
    PrinterDeviceCalls* m_previous;
};

}  // namespace posbench::printer
