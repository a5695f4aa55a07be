// The device end of a USB printer gadget (the kernel's printer function, /dev/g_printerN):
// a node that is no terminal, read and written as it is, with the class's port status
// set through the gadget's own ioctl. It goes away when the gadget is unbound or its
// host leaves; the descriptor is closed then at once, since one held across an unbind
// and a rebind cannot be closed safely later on some kernels.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "devices/line/device_line.h"
#include "devices/line/printer_gadget_ioctl.h"

namespace posbench::line {
namespace {

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

class PrinterGadgetLine : public DeviceLine {
  public:
    ~PrinterGadgetLine() override { Close(); }

    bool Open(const std::string& path, std::string* error) {
        m_path = path;
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0) {
            if (error) *error = path + ": " + std::strerror(errno);
            return false;
        }
        const int status = ::ioctl(m_fd, kGetPrinterStatus);
        if (status < 0) {
            if (error) *error = path + " is neither a terminal nor a USB printer gadget";
            Close();
            return false;
        }
        m_status = static_cast<std::uint8_t>(status);
        return true;
    }

    int Fd() const override { return m_fd; }
    void SetPrinterStatus(std::uint8_t status) override {
        if (m_fd >= 0 && ::ioctl(m_fd, kSetPrinterStatus, static_cast<unsigned long>(status)) == 0)
            m_status = status;
    }
    LineLoss Lost() override {
        Close();
        return LineLoss::kLineGone;
    }
    std::string GoneMessage() const override {
        return m_path + ": the USB printer gadget went away (unbound, or its host left): ending";
    }
    void HangUp() override { Close(); }
    void Close() override {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    const std::string& Target() const override { return m_path; }
    bool Named() const override { return false; }
    std::string LineNote() const override {
        return "USB printer gadget, no line settings, class status " + Hex(m_status);
    }

  private:
    std::string m_path;
    int m_fd = -1;
    std::uint8_t m_status = 0;
};

}  // namespace

std::unique_ptr<DeviceLine> OpenPrinterGadgetLine(const std::string& path, std::string* error) {
    auto line = std::make_unique<PrinterGadgetLine>();
    if (!line->Open(path, error)) return nullptr;
    return line;
}

}  // namespace posbench::line
