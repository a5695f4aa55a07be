#pragma once
// A virtual device's end of a pseudo-terminal pair. The tool opens the other end by its
// path. This side holds only the master: a tool refuses a line that another process has
// open, so while no tool has it open the master reads as hung up (POLLHUP, EIO).
#include <string>

namespace posbench::line {

class PtyDevice {
  public:
    PtyDevice() = default;
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    bool Open(std::string* error);
    void Close();

    // Read the tool's bytes here.
    int MasterFd() const { return m_master; }
    // The device node the tool opens.
    const std::string& DevicePath() const { return m_devicePath; }

  private:
    int m_master = -1;
    std::string m_devicePath;
};

}  // namespace posbench::line
