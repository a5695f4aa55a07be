#pragma once
// The system's own GetCommState and SetCommState behind our records, as a seam: a test
// puts its own in place (a line whose record it chose) to see what our record hands back
// to the system. The default calls the system.
#include "platform/base/win32/windows_api.h"

namespace posbench::comm::win32 {

class SystemCommState {
  public:
    virtual ~SystemCommState() = default;
    virtual BOOL GetCommState(HANDLE handle, ::DCB* dcb);
    virtual BOOL SetCommState(HANDLE handle, ::DCB* dcb);
};

// Puts `calls` in place while the object lives, then the ones before.
class ScopedSystemCommState {
  public:
    explicit ScopedSystemCommState(SystemCommState& calls);
    ~ScopedSystemCommState();
    ScopedSystemCommState(const ScopedSystemCommState&) = delete;
    ScopedSystemCommState& operator=(const ScopedSystemCommState&) = delete;

  private:
    SystemCommState* m_previous;
};

}  // namespace posbench::comm::win32
