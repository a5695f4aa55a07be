#pragma once
// The server's side of the Telnet COM-PORT option for one connection: negotiates the
// options, answers every COM-PORT request as a serial port server does, and keeps what
// the tool asked of its port (line settings, DTR, RTS, flow control, masks). The modem
// lines the device drives are announced with NOTIFY-MODEMSTATE. Pure: it takes decoded
// messages and appends its answers to a byte vector.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/comm/line_settings.h"
#include "platform/comm/telnet_com_port.h"

namespace posbench::line {

// The tool's port as the tool set it through the server.
struct ToolPort {
    LineSettings line;
    bool dtr = false;  // both low until the tool raises them
    bool rts = false;
    bool breakOn = false;
    std::uint8_t inboundFlow = comm::telnet::kControlInboundFlowNone;
};

class ComPortResponder {
  public:
    // line: what the tool's port holds until it sets its own. modemState: the device's
    // lines as the tool sees them (CTS, DSR ... bits of NOTIFY-MODEMSTATE).
    ComPortResponder(LineSettings line, std::uint8_t modemState, std::string signature);

    // Handles one message from the tool; appends the answer, if any, to out.
    void Handle(const comm::telnet::Message& message, std::vector<std::uint8_t>& out);
    // The device changed its lines: notifies the tool when a line its mask takes changed.
    void SetModemState(std::uint8_t state, std::vector<std::uint8_t>& out);
    // The tool's UART saw line errors (parity, framing ... bits): notifies per its mask.
    void ReportLineState(std::uint8_t bits, std::vector<std::uint8_t>& out);

    const ToolPort& Port() const { return m_port; }
    // True once the tool agreed to the COM-PORT option.
    bool ComPortActive() const { return m_comPort; }
    // True while the tool asked the server to hold what it sends (FLOWCONTROL-SUSPEND).
    bool Suspended() const { return m_suspended; }
    // The buffers the tool asked to purge since the last call (kPurgeReceive,
    // kPurgeTransmit bits), then none.
    std::uint8_t TakePurge();

  private:
    void Negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& out);
    void Answer(const comm::telnet::ComPortMessage& request, std::vector<std::uint8_t>& out);
    std::uint8_t Control(std::uint8_t value);
    std::uint8_t OutboundFlowCode() const;
    void ActivateComPort(std::vector<std::uint8_t>& out);

    ToolPort m_port;
    std::uint8_t m_modemState;
    std::string m_signature;
    bool m_comPort = false;
    bool m_suspended = false;
    std::uint8_t m_modemMask = 0xFF;  // the defaults of the option
    std::uint8_t m_lineMask = 0;
    std::uint8_t m_purge = 0;
    // Options enabled on our side (WILL) and on the tool's (DO), by option number.
    bool m_local[256] = {};
    bool m_remote[256] = {};
};

}  // namespace posbench::line
