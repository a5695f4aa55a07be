#pragma once
// The platform calls that port enumeration makes. Each calls the system; a test puts
// its own in place with a ScopedComPortCalls for as long as that object lives.
#include "platform/comm/comm.h"

class ComPortCalls {
  public:
    virtual ~ComPortCalls() = default;
    virtual BOOL GetVersionEx(OSVERSIONINFOA* info);
    virtual DWORD QueryDosDevice(const char* device, char* buffer, DWORD size);
    virtual HANDLE CreateFile(const char* path, DWORD access, DWORD shareMode, void* security,
                              DWORD disposition, DWORD flags, HANDLE templateFile);
    virtual DWORD GetLastError();
    virtual BOOL CloseHandle(HANDLE handle);
};

// The calls in use: the ones installed last, else the system's.
ComPortCalls& CurrentComPortCalls();

class ScopedComPortCalls {
  public:
    explicit ScopedComPortCalls(ComPortCalls& calls);
    ~ScopedComPortCalls();
    ScopedComPortCalls(const ScopedComPortCalls&) = delete;
    ScopedComPortCalls& operator=(const ScopedComPortCalls&) = delete;

  private:
    ComPortCalls* m_previous;
};
