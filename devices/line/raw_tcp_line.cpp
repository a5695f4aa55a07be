// A raw TCP port (tcp_printer_server.h): one connection at a time; a connection that
// closes leaves the port waiting for the next.
#include <unistd.h>

#include "devices/line/device_line.h"
#include "devices/line/tcp_printer_server.h"

namespace posbench::line {
namespace {

// m_connection decides the state: negative means waiting for a tool, with the listener as WaitFd;
// otherwise it is the tool's socket, and both Fd and WaitFd give it.
class RawTcpLine : public DeviceLine {
  public:
    ~RawTcpLine() override { Close(); }

    bool Start(const DeviceLineRequest& request, std::string* error) {
        if (!m_server.Start(request.network.listenAddress, request.rawTcpPort, error)) return false;
        // Kept in a member because Target returns a reference.
        m_url = m_server.Url();
        return true;
    }

    int Fd() const override { return m_connection; }
    int WaitFd() const override { return m_connection >= 0 ? m_connection : m_server.Listener(); }
    // A failed accept leaves m_connection negative, so WaitFd still gives the listener. Call it
    // only with no connection open, since the old descriptor would be overwritten unclosed.
    bool Accept(std::string* peer) override {
        m_connection = m_server.Accept(peer);
        return m_connection >= 0;
    }
    LineLoss Lost() override {
        // The socket is closed before the result is returned, so WaitFd gives the listener again
        // and the next tool can be accepted.
        HangUp();
        return LineLoss::kToolLeft;
    }
    void HangUp() override {
        if (m_connection >= 0) ::close(m_connection);
        m_connection = -1;
    }
    void Close() override { HangUp(); }
    const std::string& Target() const override { return m_url; }
    std::string LineNote() const override {
        return "line: none, raw TCP (no line settings, no modem lines)";
    }

  private:
    TcpPrinterServer m_server;
    int m_connection = -1;
    std::string m_url;
};

}  // namespace

std::unique_ptr<DeviceLine> OpenRawTcpLine(const DeviceLineRequest& request, std::string* error) {
    auto line = std::make_unique<RawTcpLine>();
    if (!line->Start(request, error)) return nullptr;
    return line;
}

}  // namespace posbench::line
