#pragma once
// The device calls of the printer link. They go through a replaceable table so that the
// command set and the print jobs can run against a recording byte sink that can also
// refuse chosen writes; the system's calls are the default.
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

// The table in use: the one installed last, else the system's calls.
PrinterDeviceCalls& CurrentPrinterDeviceCalls();

// Installs a table (null restores the system's calls) and returns the one it replaces.
PrinterDeviceCalls* SetPrinterDeviceCalls(PrinterDeviceCalls* calls);

}  // namespace posbench::printer
