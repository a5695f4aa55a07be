#pragma once
// A virtual device serving on a terminal that already exists (--attach TTY) instead of a
// pseudo-terminal of its own: the far end of a null-modem cable on a second serial
// adapter, or the host end of a virtual machine's serial port. The device sets its own
// line there, raises its own DTR and RTS where the terminal has modem lines, and holds
// an advisory lock on it, so the tools, which take the same lock, refuse to open it.
#include <string>

#include "platform/comm/line_settings.h"

namespace posbench::line {

class AttachedTty {
  public:
    AttachedTty() = default;
    ~AttachedTty();
    AttachedTty(const AttachedTty&) = delete;
    AttachedTty& operator=(const AttachedTty&) = delete;

    // Opens path (non-blocking, never as the controlling terminal) and sets line on it.
    // False with a reason for a path that is no terminal, one another program holds, or
    // a line the terminal refuses. A terminal that quietly keeps other settings (a
    // pseudo-terminal holds no framing) is no failure: Notes() says what it kept.
    bool Open(const std::string& path, const LineSettings& line, std::string* error);
    void Close();
    // The last Open failed for a path that opened but is no terminal.
    bool NotATerminal() const { return m_notATerminal; }

    int Fd() const { return m_fd; }
    // Hands the descriptor (and the lock with it) to the caller, who closes it.
    int Release();
    const std::string& Path() const { return m_path; }
    // What the terminal made of the line and its modem lines, for the device's log.
    const std::string& Notes() const { return m_notes; }

    // Raises (true) or drops (false) RTS, as a device does to hold its peer's data
    // back; false on a terminal without modem lines.
    bool SetRts(bool raised);

  private:
    int m_fd = -1;
    bool m_notATerminal = false;
    std::string m_path;
    std::string m_notes;
};

// What a device prints when its attached terminal hangs up (an adapter pulled out, the
// other end of a pseudo-terminal closed): it then ends, since a terminal that comes back
// may come back under another name. The reason alone, for a log that names the terminal
// already, and the whole message.
inline constexpr char kHungUp[] = "hung up (adapter pulled out, or the other end closed): ending";
std::string HungUpMessage(const std::string& path);

}  // namespace posbench::line
