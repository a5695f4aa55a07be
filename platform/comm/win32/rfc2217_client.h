#pragma once
// A serial port behind a device server, spoken to with the Telnet COM-PORT option: the
// option is agreed at open, SetCommState sends the line and waits for the server's
// answers, data bytes pass escaped, and the server's messages never reach the caller.
#include <cstdint>
#include <vector>

#include "platform/comm/telnet_com_port.h"
#include "platform/comm/win32/socket_port.h"

namespace posbench::comm::win32 {

class Rfc2217Client : public SocketPort {
  public:
    using SocketPort::SocketPort;

    // Offers the option and waits for the server to agree; false with the last error
    // (ERROR_NOT_SUPPORTED refused, ERROR_SEM_TIMEOUT no answer, ERROR_DEVICE_NOT_CONNECTED
    // the connection ended).
    bool Negotiate();
    int32_t SetState(const DCB& dcb) override;
    // DTR, RTS and break are the server's lines: each change is sent to it.
    int32_t Escape(uint32_t function) override;

  protected:
    int TakeInput(std::uint8_t* out, std::size_t room) override;
    std::vector<std::uint8_t> Encode(const std::uint8_t* data, std::size_t count) override;

  private:
    // Receives and handles what the server sent until done() holds or deadline passes;
    // false with the last error set.
    template <typename Done>
    bool ExchangeUntil(Done done, NetworkClock::time_point deadline);
    // Decodes received bytes: data kept for the caller, messages answered. False when
    // the stream is malformed.
    bool Handle(const std::vector<std::uint8_t>& bytes);
    bool Send(const std::vector<std::uint8_t>& bytes);

    telnet::Decoder m_decoder;
    std::vector<std::uint8_t> m_data;  // data bytes not yet read
    bool m_agreed = false;
    bool m_refused = false;
    bool m_ended = false;
    unsigned m_answers = 0;  // bits: COM-PORT answers that came, by command code
    std::vector<std::uint8_t> m_replies;
};

}  // namespace posbench::comm::win32
