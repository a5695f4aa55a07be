#include "platform/comm/win32/rfc2217_client.h"

#include <algorithm>
#include <cstring>

#include "platform/base/win32/windows_api.h"

namespace posbench::comm::win32 {
namespace {

namespace tn = telnet;
using Command = tn::ComPortCommand;

// A server agrees to the option, and answers a line command, within a round trip; this
// leaves room for a slow device server without hanging the caller.
constexpr auto kAnswerTime = std::chrono::milliseconds(2000);

unsigned Bit(Command command) {
    return 1u << static_cast<unsigned>(command);
}

constexpr unsigned kLineAnswers = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5);

bool Wanted(std::uint8_t option) {
    return option == tn::kOptionBinary || option == tn::kOptionSuppressGoAhead;
}

std::uint8_t ParityCode(std::uint8_t parity) {
    return static_cast<std::uint8_t>(parity + tn::kParityNone);  // the same order, from 1
}

std::uint8_t StopCode(std::uint8_t stopBits) {
    if (stopBits == ONE5STOPBITS) return tn::kStopOneAndHalf;
    return stopBits == TWOSTOPBITS ? tn::kStopTwo : tn::kStopOne;
}

std::uint8_t FlowCode(const DCB& dcb) {
    if (dcb.fOutxCtsFlow && dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        return tn::kControlFlowHardware;
    return dcb.fOutX || dcb.fInX ? tn::kControlFlowXonXoff : tn::kControlFlowNone;
}

}  // namespace

bool Rfc2217Client::Send(const std::vector<std::uint8_t>& bytes) {
    return SendAll(bytes, NetworkClock::now() + kAnswerTime);
}

bool Rfc2217Client::Handle(const std::vector<std::uint8_t>& bytes) {
    std::vector<tn::Message> messages;
    if (!m_decoder.Feed(bytes, &m_data, &messages)) return false;
    for (const tn::Message& message : messages) {
        if (message.kind == tn::Message::Kind::kNegotiation) {
            const std::uint8_t option = message.option;
            if (option == tn::kOptionComPort && message.code == tn::kDo) m_agreed = true;
            if (option == tn::kOptionComPort && message.code == tn::kDont) m_refused = true;
            // What we offered or asked for is only acknowledged; anything else is declined.
            if (message.code == tn::kDo && option != tn::kOptionComPort && !Wanted(option))
                tn::AppendNegotiation(m_replies, tn::kWont, option);
            if (message.code == tn::kWill && !Wanted(option))
                tn::AppendNegotiation(m_replies, tn::kDont, option);
        } else if (message.kind == tn::Message::Kind::kSubnegotiation &&
                   message.option == tn::kOptionComPort) {
            const auto parsed = tn::ParseComPort(message.payload);
            if (parsed && parsed->fromServer) m_answers |= Bit(parsed->command);
        }
    }
    return true;
}

template <typename Done>
bool Rfc2217Client::ExchangeUntil(Done done, NetworkClock::time_point deadline) {
    for (;;) {
        std::vector<std::uint8_t> bytes;
        const int n = ReceiveRaw(bytes);
        if (n == -2) return false;
        if (n == -1) m_ended = true;
        if (!Handle(bytes)) {
            ::SetLastError(ERROR_IO_DEVICE);
            return false;
        }
        if (!m_replies.empty()) {
            std::vector<std::uint8_t> replies;
            replies.swap(m_replies);
            if (!Send(replies)) return false;
        }
        if (done()) return true;
        if (m_ended) {
            SetNetworkError(ERROR_DEVICE_NOT_CONNECTED, 0);
            return false;
        }
        if (n == 0) {
            const SocketWait waited = WaitFor(false, deadline, false);
            if (waited == SocketWait::kFailed) return false;
            if (waited == SocketWait::kTimedOut) {
                ::SetLastError(ERROR_SEM_TIMEOUT);
                return false;
            }
        }
    }
}

bool Rfc2217Client::Negotiate() {
    std::vector<std::uint8_t> offer;
    for (const std::uint8_t option : {tn::kOptionBinary, tn::kOptionSuppressGoAhead}) {
        tn::AppendNegotiation(offer, tn::kWill, option);
        tn::AppendNegotiation(offer, tn::kDo, option);
    }
    tn::AppendNegotiation(offer, tn::kWill, tn::kOptionComPort);
    if (!Send(offer)) return false;
    if (!ExchangeUntil([&] { return m_agreed || m_refused; }, NetworkClock::now() + kAnswerTime))
        return false;
    if (m_refused) {
        ::SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    return true;
}

int32_t Rfc2217Client::SetState(const DCB& dcb) {
    const DCB before = m_record;
    if (!SocketPort::SetState(dcb)) return FALSE;
    std::vector<std::uint8_t> line;
    tn::AppendComPortBaudRate(line, static_cast<std::uint8_t>(Command::kSetBaudRate), dcb.BaudRate);
    tn::AppendComPortByte(line, static_cast<std::uint8_t>(Command::kSetDataSize), dcb.ByteSize);
    tn::AppendComPortByte(line, static_cast<std::uint8_t>(Command::kSetParity),
                          ParityCode(dcb.Parity));
    tn::AppendComPortByte(line, static_cast<std::uint8_t>(Command::kSetStopSize),
                          StopCode(dcb.StopBits));
    tn::AppendComPortByte(line, static_cast<std::uint8_t>(Command::kSetControl), FlowCode(dcb));
    // DTR and RTS as the record holds them, as a serial port's driver sets its lines (a
    // device server may pass requests on only while DTR is high).
    if (dcb.fDtrControl != DTR_CONTROL_HANDSHAKE)
        tn::AppendComPortByte(
            line, static_cast<std::uint8_t>(Command::kSetControl),
            dcb.fDtrControl == DTR_CONTROL_DISABLE ? tn::kControlDtrOff : tn::kControlDtrOn);
    if (dcb.fRtsControl == RTS_CONTROL_ENABLE || dcb.fRtsControl == RTS_CONTROL_DISABLE)
        tn::AppendComPortByte(
            line, static_cast<std::uint8_t>(Command::kSetControl),
            dcb.fRtsControl == RTS_CONTROL_DISABLE ? tn::kControlRtsOff : tn::kControlRtsOn);
    m_answers &= ~kLineAnswers;
    if (Send(line) && ExchangeUntil([&] { return (m_answers & kLineAnswers) == kLineAnswers; },
                                    NetworkClock::now() + kAnswerTime))
        return TRUE;
    m_record = before;
    return FALSE;
}

int32_t Rfc2217Client::Escape(uint32_t function) {
    std::uint8_t control = 0;
    switch (function) {
        case SETDTR:
            control = tn::kControlDtrOn;
            break;
        case CLRDTR:
            control = tn::kControlDtrOff;
            break;
        case SETRTS:
            control = tn::kControlRtsOn;
            break;
        case CLRRTS:
            control = tn::kControlRtsOff;
            break;
        case SETBREAK:
            control = tn::kControlBreakOn;
            break;
        case CLRBREAK:
            control = tn::kControlBreakOff;
            break;
        default:
            return SocketPort::Escape(function);
    }
    std::vector<std::uint8_t> command;
    tn::AppendComPortByte(command, static_cast<std::uint8_t>(Command::kSetControl), control);
    return Send(command) ? TRUE : FALSE;
}

int Rfc2217Client::TakeInput(std::uint8_t* out, std::size_t room) {
    int status = 0;
    if (m_data.empty() && !m_ended) {
        std::vector<std::uint8_t> bytes;
        const int n = ReceiveRaw(bytes);
        if (n == -2) return -2;
        if (n == -1) m_ended = true;
        if (!Handle(bytes)) {
            ::SetLastError(ERROR_IO_DEVICE);
            return -2;
        }
        if (!m_replies.empty()) {
            std::vector<std::uint8_t> replies;
            replies.swap(m_replies);
            if (!Send(replies)) return -2;
        }
    }
    const std::size_t n = std::min(room, m_data.size());
    std::memcpy(out, m_data.data(), n);
    m_data.erase(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(n));
    status = static_cast<int>(n);
    if (status == 0 && m_ended) return -1;
    return status;
}

std::vector<std::uint8_t> Rfc2217Client::Encode(const std::uint8_t* data, std::size_t count) {
    std::vector<std::uint8_t> wire;
    tn::AppendData(wire, std::span<const std::uint8_t>(data, count));
    return wire;
}

}  // namespace posbench::comm::win32
