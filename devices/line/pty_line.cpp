// A pseudo-terminal of the device's own: a tool opens its other end by the name the
// device registers, and closes it again; the line stays.
#include <unistd.h>

#include "devices/line/device_line.h"
#include "devices/line/pty_device.h"

namespace posbench::line {
namespace {

class PtyLine : public DeviceLine {
  public:
    bool Open(std::string* error) { return m_pty.Open(error); }

    int Fd() const override { return m_pty.MasterFd(); }
    // The master reads as hung up while no tool has the other end open.
    LineLoss Lost() override { return LineLoss::kNoToolNow; }
    void HangUp() override { m_pty.Close(); }
    void Close() override { m_pty.Close(); }
    const std::string& Target() const override { return m_pty.DevicePath(); }

  private:
    PtyDevice m_pty;
};

}  // namespace

std::unique_ptr<DeviceLine> OpenPtyLine(std::string* error) {
    auto line = std::make_unique<PtyLine>();
    if (!line->Open(error)) return nullptr;
    return line;
}

}  // namespace posbench::line
