// A network serial port in front of the device (serial_port_server.h): the device reads
// and writes its end of the modelled line; CTS shows whether it reads.
#include <unistd.h>

#include "devices/line/device_line.h"
#include "devices/line/serial_port_server.h"

namespace posbench::line {
namespace {

class NetworkSerialLine : public DeviceLine {
  public:
    NetworkSerialLine(const SerialPortServerConfig& config, SerialPortServer::Log log)
        : m_server(config, std::move(log)), m_line(config.deviceLine) {}
    ~NetworkSerialLine() override { Close(); }

    bool Start(std::string* error) {
        if (!m_server.Start(error)) return false;
        m_fd = m_server.TakeDeviceFd();
        m_url = m_server.Url();
        return true;
    }

    int Fd() const override { return m_fd; }
    void SetReading(bool reading) override { m_server.SetClearToSend(reading); }
    const char* ReadingShownAs(bool reading) const override {
        return reading ? "CTS on" : "CTS off";
    }
    LineLoss Lost() override { return LineLoss::kNoToolNow; }
    // Closing the device's end drops the tool's connection.
    void HangUp() override { CloseFd(); }
    // The port goes first, so the tool is not told that the device hung up.
    void Close() override {
        m_server.Stop();
        CloseFd();
    }
    const std::string& Target() const override { return m_url; }
    std::string LineNote() const override { return "line " + Describe(m_line); }

  private:
    void CloseFd() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

    SerialPortServer m_server;
    LineSettings m_line;
    int m_fd = -1;
    std::string m_url;
};

}  // namespace

std::unique_ptr<DeviceLine> OpenNetworkSerialLine(const DeviceLineRequest& request,
                                                  std::string* error) {
    SerialPortServerConfig config;
    config.listenAddress = request.network.listenAddress;
    config.port = request.network.port;
    config.deviceLine = request.network.line;
    config.deviceNoun = request.deviceNoun;
    config.requireDtr = request.requireDtr;
    config.cts = request.readingAtStart;
    auto line = std::make_unique<NetworkSerialLine>(config, request.log);
    if (!line->Start(error)) return nullptr;
    return line;
}

}  // namespace posbench::line
