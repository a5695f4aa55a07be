#pragma once
// A local serial line: a terminal device whose line is set through termios2 (the DCB is
// converted to it and back, dcb_termios.h) and whose modem lines are set through the
// terminal ioctls. Exclusivity comes from flock (which also refuses a second opener as
// root), the holders check (port_holders.h) and TIOCEXCL.
#include <string>

#include "platform/comm/posix/descriptor_transport.h"
#include "platform/comm/posix/uucp_lock.h"

namespace posbench::comm {

class TerminalPort : public DescriptorTransport {
  public:
    explicit TerminalPort(bool pseudoTerminal) : m_pseudoTerminal(pseudoTerminal) {}

    // A setting is applied, read back and compared; the settings before are put back
    // when the device did not take all of it.
    BOOL GetState(CommHandle& handle, DCB* dcb) override;
    BOOL SetState(CommHandle& handle, const DCB& dcb) override;
    BOOL Escape(CommHandle& handle, DWORD function) override;
    void Close(CommHandle& handle) override;

    void SetExclusive() { m_exclusive = true; }
    UucpLock& Lock() { return m_uucpLock; }

  private:
    bool m_pseudoTerminal;     // framing is forced to 8 data bits, no parity
    bool m_exclusive = false;  // TIOCEXCL was set through this handle
    UucpLock m_uucpLock;       // empty where no lock file could be made
};

// Opens the terminal at path into handle (whose access bits are set), sets the line raw
// and flushes its input. False with the last error set: a node that is not a terminal
// reads as not found, one held by another opener as access denied.
bool OpenTerminalPort(CommHandle& handle, const std::string& path);

}  // namespace posbench::comm
