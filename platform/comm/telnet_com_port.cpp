/*
 * Encodes and decodes the Telnet stream of a network serial port. On the way out, the COM-PORT
 * helpers build a payload and pass it through AppendSubnegotiation to AppendData, which doubles
 * each 0xFF. On the way in, Decoder::Feed undoes this with a state machine that lives on between
 * calls, so one Decoder has to see a connection's bytes in order. ParseComPort then reads the
 * payload of a finished subnegotiation, once the caller has matched its option.
 */
#include "platform/comm/telnet_com_port.h"

namespace posbench::comm::telnet {

void AppendData(std::vector<uint8_t>& out, std::span<const uint8_t> data) {
    for (const uint8_t byte : data) {
        out.push_back(byte);
        if (byte == kIac) out.push_back(kIac);
    }
}

void AppendNegotiation(std::vector<uint8_t>& out, uint8_t verb, uint8_t option) {
    out.insert(out.end(), {kIac, verb, option});
}

void AppendSubnegotiation(std::vector<uint8_t>& out, uint8_t option,
                          std::span<const uint8_t> payload) {
    // The framing bytes bypass AppendData: a doubled IAC here would reach the peer as data instead
    // of opening or closing the subnegotiation.
    out.insert(out.end(), {kIac, kSb, option});
    AppendData(out, payload);
    out.insert(out.end(), {kIac, kSe});
}

void AppendComPort(std::vector<uint8_t>& out, uint8_t code, std::span<const uint8_t> value) {
    std::vector<uint8_t> payload{code};
    payload.insert(payload.end(), value.begin(), value.end());
    AppendSubnegotiation(out, kOptionComPort, payload);
}

void AppendComPortByte(std::vector<uint8_t>& out, uint8_t code, uint8_t value) {
    const uint8_t bytes[] = {value};
    AppendComPort(out, code, bytes);
}

void AppendComPortBaudRate(std::vector<uint8_t>& out, uint8_t code, uint32_t baud) {
    // Most significant byte first: 115200 is 0x0001C200 and goes out as 00 01 C2 00.
    const uint8_t bytes[] = {static_cast<uint8_t>(baud >> 24), static_cast<uint8_t>(baud >> 16),
                             static_cast<uint8_t>(baud >> 8), static_cast<uint8_t>(baud)};
    AppendComPort(out, code, bytes);
}

bool Decoder::Feed(std::span<const uint8_t> bytes, std::vector<uint8_t>* data,
                   std::vector<Message>* messages) {
    for (const uint8_t byte : bytes) {
        // Tested before each byte, so whatever follows the faulty byte is dropped, in this call
        // and in later ones.
        if (Failed()) return false;
        switch (m_state) {
            case State::kData:
                if (byte == kIac) {
                    m_state = State::kIac;
                } else {
                    data->push_back(byte);
                }
                break;
            case State::kIac:
                if (byte == kIac) {
                    data->push_back(kIac);
                    m_state = State::kData;
                } else if (byte >= kWill) {
                    // The doubled IAC (255) was taken above, so just the verbs 251 to 254 get
                    // here; they need an option byte, which may come in a later call.
                    m_verb = byte;
                    m_state = State::kVerb;
                } else if (byte == kSb) {
                    m_state = State::kSbOption;
                } else {
                    messages->push_back({Message::Kind::kCommand, byte, 0, {}});
                    m_state = State::kData;
                }
                break;
            case State::kVerb:
                messages->push_back({Message::Kind::kNegotiation, m_verb, byte, {}});
                m_state = State::kData;
                break;
            case State::kSbOption:
                m_sub = {Message::Kind::kSubnegotiation, kSb, byte, {}};
                m_state = State::kSb;
                break;
            case State::kSb:
            case State::kSbIac:
                // Both states share this body. For FF FF in a payload the first byte only moves to
                // kSbIac; the second passes all three tests and is stored as a single FF.
                if (m_state == State::kSb && byte == kIac) {
                    m_state = State::kSbIac;
                    break;
                }
                if (m_state == State::kSbIac && byte == kSe) {
                    messages->push_back(std::move(m_sub));
                    m_sub = {};
                    m_state = State::kData;
                    break;
                }
                if (m_state == State::kSbIac && byte != kIac) {
                    m_error = DecodeError::kMalformed;
                    break;
                }
                // Tested before the push: 256 payload bytes fit, the 257th fails. A doubled 0xFF
                // counts once.
                if (m_sub.payload.size() >= kMaxSubnegotiation) {
                    m_error = DecodeError::kSubnegotiationTooLong;
                    break;
                }
                m_sub.payload.push_back(byte);
                m_state = State::kSb;
                break;
        }
    }
    // Catches a fault in the last byte, which the loop's own test no longer sees. Data and
    // messages decoded before the fault stay in the caller's vectors.
    if (Failed()) {
        m_sub = {};
        return false;
    }
    return true;
}

std::optional<ComPortMessage> ParseComPort(std::span<const uint8_t> payload) {
    if (payload.empty()) return std::nullopt;
    ComPortMessage message;
    uint8_t code = payload[0];
    // Code 101 becomes command 1 from the server. Codes 13 to 99, and 113 upwards, fail the range
    // test below.
    if (code >= kServerOffset) {
        message.fromServer = true;
        code = static_cast<uint8_t>(code - kServerOffset);
    }
    if (code > static_cast<uint8_t>(ComPortCommand::kPurgeData)) return std::nullopt;
    message.command = static_cast<ComPortCommand>(code);
    const std::span<const uint8_t> value = payload.subspan(1);
    switch (message.command) {
        case ComPortCommand::kSignature:
            message.text.assign(value.begin(), value.end());
            return message;
        case ComPortCommand::kSetBaudRate:
            if (value.size() != 4) return std::nullopt;
            // Each byte is widened before its shift, since a plain uint8_t would be promoted to a
            // signed int. 00 00 25 80 gives 9600.
            message.value = uint32_t{value[0]} << 24 | uint32_t{value[1]} << 16 |
                            uint32_t{value[2]} << 8 | value[3];
            return message;
        case ComPortCommand::kFlowControlSuspend:
        case ComPortCommand::kFlowControlResume:
            if (!value.empty()) return std::nullopt;
            return message;
        default:
            if (value.size() != 1) return std::nullopt;
            message.value = value[0];
            return message;
    }
}

}  // namespace posbench::comm::telnet
