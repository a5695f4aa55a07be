#pragma once
// A network serial port (Telnet COM-PORT option) in front of a virtual device: the tool
// connects over TCP as to a serial device server, and the device reads and writes its own
// end of a local socket pair as it would a terminal. Between the two the line is
// modelled: what crosses it is framed by the sending side's settings and read by the
// receiving side's (a mismatch garbles or drops bytes as a UART would), it takes its wire
// time at the sender's rate, the device's lines (CTS, DSR) reach the tool through
// NOTIFY-MODEMSTATE, and the tool's DTR and RTS are kept for the device. One tool at a
// time; after it leaves, the next may connect.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/comm/line_settings.h"

namespace posbench::line {

struct SerialPortServerConfig {
    std::string listenAddress = "127.0.0.1";  // a numeric IPv4 or IPv6 address
    std::uint16_t port = 0;                   // 0 for one the system chooses
    LineSettings deviceLine;                  // the device's own settings
    std::string deviceNoun = "device";        // in log lines: "scale expects ..."
    bool requireDtr = false;                  // ignore what the tool sends while DTR is low
    bool dsr = true;                          // the device's DSR and CTS as the tool sees them
    bool cts = true;
};

class SerialPortServer {
  public:
    using Log = std::function<void(const std::string&)>;

    SerialPortServer(SerialPortServerConfig config, Log log);
    ~SerialPortServer();
    SerialPortServer(const SerialPortServer&) = delete;
    SerialPortServer& operator=(const SerialPortServer&) = delete;

    // Listens and starts serving; false with a reason.
    bool Start(std::string* error);
    // Stops serving: drops the tool and closes the listener.
    void Stop();

    // The device's end of the line, once, after Start: the caller owns it. Closing it is
    // the device going away: the tool's connection drops.
    int TakeDeviceFd();
    std::uint16_t Port() const { return m_port; }
    // rfc2217://ADDRESS:PORT, with an IPv6 address in brackets.
    std::string Url() const;

    // The device raises or drops its CTS output; the tool is told at once.
    void SetClearToSend(bool on);
    // The tool's DTR as it set it last; low while no tool is connected.
    bool DataTerminalReady() const { return m_dtr; }

  private:
    void Serve();
    void Wake();

    SerialPortServerConfig m_config;
    Log m_log;
    int m_listener = -1;
    int m_deviceEnd = -1;  // ours
    int m_deviceFd = -1;   // the device's, until taken
    int m_wakePipe[2] = {-1, -1};
    std::uint16_t m_port = 0;
    std::atomic<bool> m_cts;
    std::atomic<bool> m_dtr{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace posbench::line
