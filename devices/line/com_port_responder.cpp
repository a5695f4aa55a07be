/*
 * Turns decoded Telnet messages into state changes and reply bytes appended to the caller's
 * vector. Handle passes option verbs to Negotiate and COM-PORT requests to Answer, which stores a
 * usable line setting in m_port and replies with the value in force, so a refused one is answered
 * with the old value. The device's side enters through SetModemState and ReportLineState, which
 * announce nothing until ActivateComPort has run and then obey the tool's masks. Suspend and purge
 * requests are only recorded, for the caller to fetch.
 */
#include "devices/line/com_port_responder.h"

#include <utility>

namespace posbench::line {

namespace telnet = comm::telnet;
using Bytes = std::vector<std::uint8_t>;

namespace {

bool Supported(std::uint8_t option) {
    return option == telnet::kOptionBinary || option == telnet::kOptionSuppressGoAhead ||
           option == telnet::kOptionComPort;
}

std::uint8_t ParityCode(Parity parity) {
    switch (parity) {
        case Parity::None:
            return telnet::kParityNone;
        case Parity::Odd:
            return telnet::kParityOdd;
        case Parity::Even:
            return telnet::kParityEven;
        case Parity::Mark:
            return telnet::kParityMark;
        case Parity::Space:
            return telnet::kParitySpace;
    }
    return telnet::kParityNone;
}

std::uint8_t StopCode(StopBits stop) {
    switch (stop) {
        case StopBits::One:
            return telnet::kStopOne;
        case StopBits::OneAndHalf:
            return telnet::kStopOneAndHalf;
        case StopBits::Two:
            return telnet::kStopTwo;
    }
    return telnet::kStopOne;
}

constexpr std::uint32_t kLowestBaud = 50, kHighestBaud = 4000000;

}  // namespace

ComPortResponder::ComPortResponder(LineSettings line, std::uint8_t modemState,
                                   std::string signature)
    : m_modemState(modemState), m_signature(std::move(signature)) {
    m_port.line = line;
}

std::uint8_t ComPortResponder::TakePurge() {
    // Returns the collected bits and clears them in one step, so a purge request is handed out
    // once.
    return std::exchange(m_purge, 0);
}

void ComPortResponder::Handle(const telnet::Message& message, Bytes& out) {
    using Kind = telnet::Message::Kind;
    if (message.kind == Kind::kNegotiation) {
        Negotiate(message.code, message.option, out);
        return;
    }
    if (message.kind != Kind::kSubnegotiation || message.option != telnet::kOptionComPort) return;
    const std::vector<std::uint8_t>& payload = message.payload;
    // A NOTIFY-LINESTATE or NOTIFY-MODEMSTATE without a value is a poll for the state.
    if (payload.size() == 1 &&
        (payload[0] == static_cast<std::uint8_t>(telnet::ComPortCommand::kNotifyModemState) ||
         payload[0] == static_cast<std::uint8_t>(telnet::ComPortCommand::kNotifyLineState))) {
        // The poll goes to Answer without passing ParseComPort. Its value stays unset, which is
        // fine because neither notify case reads it.
        telnet::ComPortMessage poll;
        poll.command = static_cast<telnet::ComPortCommand>(payload[0]);
        Answer(poll, out);
        return;
    }
    const auto request = telnet::ParseComPort(payload);
    // Answers from a server, or what no server could take, are left alone.
    if (!request || request->fromServer) return;
    Answer(*request, out);
}

// Each side's option state changes only on a real change, so no answer loops.
void ComPortResponder::Negotiate(std::uint8_t verb, std::uint8_t option, Bytes& out) {
    switch (verb) {
        case telnet::kWill:
            if (m_remote[option]) return;
            // A refusal leaves the flag false, so a repeated WILL is refused again, while a later
            // WONT finds nothing to turn off and gets no reply.
            if (!Supported(option)) {
                telnet::AppendNegotiation(out, telnet::kDont, option);
                return;
            }
            m_remote[option] = true;
            telnet::AppendNegotiation(out, telnet::kDo, option);
            break;
        case telnet::kDo:
            if (m_local[option]) return;
            if (!Supported(option)) {
                telnet::AppendNegotiation(out, telnet::kWont, option);
                return;
            }
            m_local[option] = true;
            telnet::AppendNegotiation(out, telnet::kWill, option);
            break;
        case telnet::kWont:
            if (!m_remote[option]) return;
            m_remote[option] = false;
            telnet::AppendNegotiation(out, telnet::kDont, option);
            return;
        case telnet::kDont:
            if (!m_local[option]) return;
            m_local[option] = false;
            telnet::AppendNegotiation(out, telnet::kWont, option);
            return;
        default:
            return;
    }
    // Only a newly accepted WILL or DO gets this far, and either one starts COM-PORT. Running last
    // puts the first modem state notice behind the DO or WILL already in out.
    if (option == telnet::kOptionComPort) ActivateComPort(out);
}

void ComPortResponder::ActivateComPort(Bytes& out) {
    // The tool may enable the option in both directions; the second one must not send the opening
    // notice again.
    if (m_comPort) return;
    m_comPort = true;
    // The tool learns the device's lines at once, without waiting for a change.
    telnet::AppendComPortByte(out, telnet::kServerOffset + 7, m_modemState & m_modemMask);
}

void ComPortResponder::Answer(const telnet::ComPortMessage& request, Bytes& out) {
    using Command = telnet::ComPortCommand;
    // A reply carries the request's command code moved up by the server offset, so one sum serves
    // all the cases below.
    const std::uint8_t code = static_cast<std::uint8_t>(static_cast<std::uint8_t>(request.command) +
                                                        telnet::kServerOffset);
    const std::uint32_t value = request.value;
    LineSettings& line = m_port.line;
    switch (request.command) {
        case Command::kSignature:
            // An empty text asks for our signature; a filled one is the tool stating its own and
            // gets no reply.
            if (request.text.empty()) {
                const Bytes text(m_signature.begin(), m_signature.end());
                telnet::AppendComPort(out, code, text);
            }
            return;
        case Command::kSetBaudRate:
            // Zero asks for the current rate and fails the range check just as an unusable rate
            // does. With 9600 in force, requests for 0 and for 5000000 are both answered with
            // 9600. Data size, parity and stop bits follow the same pattern: store what is usable,
            // then report what is held.
            if (value >= kLowestBaud && value <= kHighestBaud) line.baud = value;
            telnet::AppendComPortBaudRate(out, code, line.baud);
            return;
        case Command::kSetDataSize:
            if (value >= 5 && value <= 8) line.dataBits = static_cast<int>(value);
            telnet::AppendComPortByte(out, code, static_cast<std::uint8_t>(line.dataBits));
            return;
        case Command::kSetParity:
            // The cast needs Parity to number its values from 0 in the order of the wire codes, so
            // that kParityNone becomes None. ParityCode goes by name instead, so after a
            // reordering of the enum the tool would be told another parity than it asked for.
            if (value >= telnet::kParityNone && value <= telnet::kParitySpace)
                line.parity = static_cast<Parity>(value - telnet::kParityNone);
            telnet::AppendComPortByte(out, code, ParityCode(line.parity));
            return;
        case Command::kSetStopSize:
            if (value == telnet::kStopOne) line.stopBits = StopBits::One;
            if (value == telnet::kStopTwo) line.stopBits = StopBits::Two;
            if (value == telnet::kStopOneAndHalf) line.stopBits = StopBits::OneAndHalf;
            telnet::AppendComPortByte(out, code, StopCode(line.stopBits));
            return;
        case Command::kSetControl:
            telnet::AppendComPortByte(out, code, Control(static_cast<std::uint8_t>(value)));
            return;
        case Command::kNotifyLineState:
            // Line errors are not stored, so a poll reports none; they go out through
            // ReportLineState when they occur.
            telnet::AppendComPortByte(out, code, 0);
            return;
        case Command::kNotifyModemState:
            telnet::AppendComPortByte(out, code, m_modemState & m_modemMask);
            return;
        case Command::kFlowControlSuspend:
            // Suspend and resume get no reply; the flag just tells the caller, through
            // Suspended(), whether to hold its data.
            m_suspended = true;
            return;
        case Command::kFlowControlResume:
            m_suspended = false;
            return;
        case Command::kSetLineStateMask:
            m_lineMask = static_cast<std::uint8_t>(value);
            telnet::AppendComPortByte(out, code, m_lineMask);
            return;
        case Command::kSetModemStateMask:
            // The new mask applies from the next notice on. The reply confirms the mask and does
            // not bring the current modem state.
            m_modemMask = static_cast<std::uint8_t>(value);
            telnet::AppendComPortByte(out, code, m_modemMask);
            return;
        case Command::kPurgeData:
            if (value < telnet::kPurgeReceive || value > telnet::kPurgeBoth) return;
            // Requests add up until TakePurge: a receive purge followed by a transmit purge leaves
            // both bits set. A value out of range has already returned without a reply.
            m_purge |= static_cast<std::uint8_t>(value);
            telnet::AppendComPortByte(out, code, static_cast<std::uint8_t>(value));
            return;
    }
}

// Takes one SET-CONTROL value; gives the value that states the result.
std::uint8_t ComPortResponder::Control(std::uint8_t value) {
    namespace t = telnet;
    // Break, DTR and RTS cases return their own code at once. Outbound flow cases break out and
    // are answered from the stored flow: with RtsCts in force, a request for DCD flow gets
    // kControlFlowHardware back.
    switch (value) {
        case t::kControlFlowNone:
            m_port.line.flow = Flow::None;
            break;
        case t::kControlFlowXonXoff:
            m_port.line.flow = Flow::XonXoff;
            break;
        case t::kControlFlowHardware:
            m_port.line.flow = Flow::RtsCts;
            break;
        case t::kControlBreakOn:
            m_port.breakOn = true;
            return value;
        case t::kControlBreakOff:
            m_port.breakOn = false;
            return value;
        case t::kControlAskBreak:
            return m_port.breakOn ? t::kControlBreakOn : t::kControlBreakOff;
        case t::kControlDtrOn:
            m_port.dtr = true;
            return value;
        case t::kControlDtrOff:
            m_port.dtr = false;
            return value;
        case t::kControlAskDtr:
            return m_port.dtr ? t::kControlDtrOn : t::kControlDtrOff;
        case t::kControlRtsOn:
            m_port.rts = true;
            return value;
        case t::kControlRtsOff:
            m_port.rts = false;
            return value;
        case t::kControlAskRts:
            return m_port.rts ? t::kControlRtsOn : t::kControlRtsOff;
        case t::kControlInboundFlowNone:
        case t::kControlInboundFlowXonXoff:
        case t::kControlInboundFlowHardware:
            // Kept as the wire code itself, so a later question can be answered without
            // translation.
            m_port.inboundFlow = value;
            return value;
        // DTR as inbound flow control is not taken: the inbound setting stays.
        case t::kControlAskInboundFlow:
        case t::kControlInboundFlowDtr:
            return m_port.inboundFlow;
        // Asked for the outbound flow, or one that is not taken (DCD, DSR): the one in force.
        default:
            break;
    }
    return OutboundFlowCode();
}

std::uint8_t ComPortResponder::OutboundFlowCode() const {
    switch (m_port.line.flow) {
        case Flow::None:
            return telnet::kControlFlowNone;
        case Flow::XonXoff:
            return telnet::kControlFlowXonXoff;
        case Flow::RtsCts:
            return telnet::kControlFlowHardware;
    }
    return telnet::kControlFlowNone;
}

void ComPortResponder::SetModemState(std::uint8_t state, Bytes& out) {
    // XOR marks the lines that differ and so must come before the new state is stored. If CTS
    // falls while DSR stays high, only the CTS bit is set here.
    const std::uint8_t changed = static_cast<std::uint8_t>(state ^ m_modemState);
    // Stored even while COM-PORT is inactive, so that ActivateComPort can announce the lines as
    // they are by then.
    m_modemState = state;
    std::uint8_t deltas = 0;
    if (changed & telnet::kModemCts) deltas |= telnet::kModemDeltaCts;
    if (changed & telnet::kModemDsr) deltas |= telnet::kModemDeltaDsr;
    if (changed & telnet::kModemCd) deltas |= telnet::kModemDeltaCd;
    // Only a change that the tool's mask takes is announced.
    if (m_comPort && ((changed | deltas) & m_modemMask) != 0) {
        // Sends the current levels along with the deltas, cut to the mask. In the case of CTS
        // falling beside a high DSR, a full mask gives the DSR bit plus the CTS delta.
        telnet::AppendComPortByte(out, telnet::kServerOffset + 7,
                                  static_cast<std::uint8_t>((state | deltas) & m_modemMask));
    }
}

void ComPortResponder::ReportLineState(std::uint8_t bits, Bytes& out) {
    const std::uint8_t masked = bits & m_lineMask;
    // The line mask starts at 0, so errors stay unannounced until the tool has chosen some with
    // its mask request.
    if (!m_comPort || masked == 0) return;
    telnet::AppendComPortByte(out, telnet::kServerOffset + 6, masked);
}

}  // namespace posbench::line
