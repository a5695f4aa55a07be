/*
 * Runs the client side of a Telnet COM-PORT session on a non-blocking basis over one socket.
 * Commands and negotiation answers are queued in m_outbox and leave in Flush, while SendData
 * writes caller data straight to the socket and only when that queue is empty. Receive feeds the
 * decoder, stores plain data in m_data for TakeData, and passes messages to Negotiate and
 * HandleComPort. Requests that expect an answer set bits in m_awaiting, and the matching server
 * message clears them, so a caller repeats Exchange until its bits are gone. Once m_broken is set,
 * Receive and Flush fail with EPROTO.
 */
#include "platform/comm/posix/rfc2217_session.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace posbench::comm {
namespace {

using namespace telnet;

// Received data nobody has asked for yet is kept up to this much, as a UART keeps its
// input buffer; more is lost, as an overrun loses it.
constexpr size_t kMaxKeptData = 64 * 1024;
constexpr size_t kReceiveChunk = 4096;
// Counted before 0xFF bytes are doubled, so a chunk of nothing but 0xFF becomes 4096 bytes on the
// wire.
constexpr size_t kSendChunk = 2048;
// Answers to negotiations wait here while the server does not read; a server that asks
// without end and never reads is broken, and must not take memory without end.
constexpr size_t kMaxQueued = 64 * 1024;

uint8_t ClientCode(ComPortCommand command) {
    return static_cast<uint8_t>(command);
}

// These errors mean the peer or the path to it is gone and are reported as kHungUp; other errors
// become kFailed with errno left for the caller.
bool ConnectionLost(int error) {
    return error == ECONNRESET || error == EPIPE || error == ENOTCONN || error == ETIMEDOUT ||
           error == EHOSTUNREACH || error == ENETUNREACH || error == ECONNABORTED;
}

}  // namespace

bool Rfc2217Session::Acceptable(uint8_t option) {
    return option == kOptionBinary || option == kOptionSuppressGoAhead || option == kOptionComPort;
}

// Only queues the offers; a later Flush or Exchange sends them. The asked marks let Asked
// recognise the server's consent as a reply, which must not be answered again. The COM-PORT option
// is offered for our side only, while the other two are requested in both directions.
void Rfc2217Session::StartNegotiation() {
    std::vector<uint8_t> out;
    for (const uint8_t option : {kOptionComPort, kOptionBinary, kOptionSuppressGoAhead}) {
        AppendNegotiation(out, kWill, option);
        m_us[option].asked = true;
    }
    for (const uint8_t option : {kOptionBinary, kOptionSuppressGoAhead}) {
        AppendNegotiation(out, kDo, option);
        m_them[option].asked = true;
    }
    Queue(out);
}

void Rfc2217Session::Queue(const std::vector<uint8_t>& bytes) {
    m_outbox.insert(m_outbox.end(), bytes.begin(), bytes.end());
}

void Rfc2217Session::QueueComPortByte(ComPortCommand command, uint8_t value) {
    std::vector<uint8_t> out;
    AppendComPortByte(out, ClientCode(command), value);
    Queue(out);
}

// Sends the "ask current" values in place of settings, so the server's replies fill m_acknowledged
// through the same path as replies to a real change.
void Rfc2217Session::AskLine() {
    SendLine({kAskCurrent, kAskCurrent, kAskCurrent, kAskCurrent, kControlAskFlow});
}

// All the kAnswerLine bits are set together, and HandleComPort clears them one by one as each
// setting is acknowledged. The acknowledged value may differ from the one sent, so the caller has
// to compare them.
void Rfc2217Session::SendLine(const RemoteLine& line) {
    std::vector<uint8_t> out;
    AppendComPortBaudRate(out, ClientCode(ComPortCommand::kSetBaudRate), line.baud);
    Queue(out);
    QueueComPortByte(ComPortCommand::kSetDataSize, line.dataSize);
    QueueComPortByte(ComPortCommand::kSetParity, line.parity);
    QueueComPortByte(ComPortCommand::kSetStopSize, line.stopSize);
    QueueComPortByte(ComPortCommand::kSetControl, line.flow);
    m_awaiting |= kAnswerLine;
}

void Rfc2217Session::SetModemStateMask(uint8_t mask) {
    QueueComPortByte(ComPortCommand::kSetModemStateMask, mask);
}

void Rfc2217Session::SetLineStateMask(uint8_t mask) {
    QueueComPortByte(ComPortCommand::kSetLineStateMask, mask);
}

void Rfc2217Session::PurgeReceived() {
    QueueComPortByte(ComPortCommand::kPurgeData, kPurgeReceive);
    m_awaiting |= kAnswerPurge;
}

// Sets no awaiting bit, so nothing waits for the server to confirm a control change.
void Rfc2217Session::SetControl(uint8_t value) {
    QueueComPortByte(ComPortCommand::kSetControl, value);
}

// Shuts the socket down once, at the first fault, and leaves closing it to the descriptor's owner.
// errno is set last because shutdown may overwrite it and callers read it after kFailed.
Rfc2217Session::Io Rfc2217Session::Fail(int error) {
    if (!m_broken) {
        m_broken = true;
        ::shutdown(m_fd, SHUT_RDWR);
    }
    errno = error;
    return Io::kFailed;
}

// Sends until the outbox is empty or the socket is full; unsent bytes stay queued in order. kIdle
// means nothing went out, either because nothing was queued or because the socket took nothing.
Rfc2217Session::Io Rfc2217Session::Flush() {
    if (m_broken) return Fail(EPROTO);
    bool progress = false;
    while (!m_outbox.empty()) {
        const ssize_t n =
            ::send(m_fd, m_outbox.data(), m_outbox.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_outbox.erase(m_outbox.begin(), m_outbox.begin() + n);
            progress = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && ConnectionLost(errno)) {
            m_hungUp = true;
            return Io::kHungUp;
        }
        return Io::kFailed;
    }
    return progress ? Io::kProgress : Io::kIdle;
}

long Rfc2217Session::SendData(const uint8_t* bytes, size_t count) {
    // Queued commands, or the second half of a split 0xFF, must reach the wire before new data; 0
    // tells the caller to flush first.
    if (!m_outbox.empty()) return 0;
    size_t taken = 0;
    std::vector<uint8_t> wire;
    while (taken < count) {
        const size_t chunk = std::min(count - taken, kSendChunk);
        wire.clear();
        AppendData(wire, std::span(bytes + taken, chunk));
        const ssize_t n = ::send(m_fd, wire.data(), wire.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0) {
            if (ConnectionLost(errno)) m_hungUp = true;
            return -1;
        }
        // Count the data bytes whose wire form went out whole; a doubled 0xFF cut in two
        // keeps its second half queued, so the stream stays well formed.
        size_t sent = 0;
        // Example: data 41 FF 42 becomes 41 FF FF 42. If send takes 2 bytes, the first pass counts
        // 41, and the second finds 1 + 2 > 2, queues the missing FF and counts the FF as taken.
        // The result is 2, and the caller resumes at 42.
        size_t source = 0;
        while (sent < static_cast<size_t>(n)) {
            const size_t length = bytes[taken + source] == kIac ? 2 : 1;
            if (sent + length > static_cast<size_t>(n)) m_outbox.push_back(kIac);
            sent += length;
            ++source;
        }
        taken += source;
        // A short send means the socket is full. Stopping here also keeps later data from
        // overtaking a queued 0xFF half.
        if (static_cast<size_t>(n) < wire.size()) break;
    }
    return static_cast<long>(taken);
}

// The server asks for an option on one side (side: what we or it perform): agree or
// refuse, and answer only where that changes the state, so no answer loops.
void Rfc2217Session::Asked(Option& side, uint8_t option, uint8_t yes, uint8_t no,
                           std::vector<uint8_t>& out) {
    if (!Acceptable(option)) {
        AppendNegotiation(out, no, option);
    } else if (!side.enabled) {
        side.enabled = true;
        if (!side.asked) AppendNegotiation(out, yes, option);
    }
    side.asked = false;
}

// The server turns an option off on one side, or refuses it.
void Rfc2217Session::Stopped(Option& side, uint8_t option, uint8_t no, std::vector<uint8_t>& out) {
    // A refusal of something that was never enabled gets no answer; only switching off an active
    // option is confirmed.
    if (side.enabled) AppendNegotiation(out, no, option);
    side = {};
}

void Rfc2217Session::Negotiate(uint8_t verb, uint8_t option) {
    std::vector<uint8_t> out;
    switch (verb) {
        case kDo:
            Asked(m_us[option], option, kWill, kWont, out);
            break;
        case kDont:
            // Must be tested before Stopped, which resets the asked and enabled marks read here. A
            // DONT for an option that was neither offered nor active is not taken as a refusal.
            if (option == kOptionComPort && (m_us[option].asked || m_us[option].enabled)) {
                m_comPortRefused = true;
            }
            Stopped(m_us[option], option, kWont, out);
            break;
        case kWill:
            Asked(m_them[option], option, kDo, kDont, out);
            break;
        case kWont:
            Stopped(m_them[option], option, kDont, out);
            break;
    }
    m_usComPort = m_us[kOptionComPort].enabled;
    Queue(out);
}

void Rfc2217Session::HandleComPort(const std::vector<uint8_t>& payload) {
    const auto message = ParseComPort(payload);
    if (!message) {
        // Nothing is returned from here, so Receive learns of the fault through m_broken.
        Fail(EPROTO);
        return;
    }
    // A server's own codes only; a client's echoed back mean nothing here.
    if (!message->fromServer) return;
    // Enough for the one-byte settings; the baud rate uses the full value, since 115200 cut to a
    // byte would be 0.
    const auto value = static_cast<uint8_t>(message->value);
    switch (message->command) {
        case ComPortCommand::kSetBaudRate:
            m_acknowledged.baud = message->value;
            m_awaiting &= ~kAnswerBaud;
            break;
        case ComPortCommand::kSetDataSize:
            m_acknowledged.dataSize = value;
            m_awaiting &= ~kAnswerDataSize;
            break;
        case ComPortCommand::kSetParity:
            m_acknowledged.parity = value;
            m_awaiting &= ~kAnswerParity;
            break;
        case ComPortCommand::kSetStopSize:
            m_acknowledged.stopSize = value;
            m_awaiting &= ~kAnswerStopSize;
            break;
        case ComPortCommand::kSetControl:
            // Replies about DTR, RTS and break arrive under this same command, so only a
            // flow-control value may update the flow setting and clear its bit.
            if (value == kControlFlowNone || value == kControlFlowXonXoff ||
                value == kControlFlowHardware) {
                m_acknowledged.flow = value;
                m_awaiting &= ~kAnswerFlow;
            }
            break;
        case ComPortCommand::kNotifyModemState:
            m_modemState = value;
            // A notice of 0 is stored but does not by itself mark the modem state as known.
            if (value != 0) m_modemKnown = true;
            break;
        case ComPortCommand::kPurgeData:
            // The answer marks the point in the stream where the purge took effect, so data stored
            // before it is discarded.
            if (value == kPurgeReceive || value == kPurgeBoth) {
                DropData();
                m_awaiting &= ~kAnswerPurge;
            }
            break;
        default:
            break;
    }
}

Rfc2217Session::Io Rfc2217Session::Receive() {
    if (m_broken) return Fail(EPROTO);
    uint8_t raw[kReceiveChunk];
    ssize_t n;
    do {
        n = ::recv(m_fd, raw, sizeof raw, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Io::kIdle;
    // A result of 0 is the server's orderly close of the connection.
    if (n == 0 || (n < 0 && ConnectionLost(errno))) {
        m_hungUp = true;
        return Io::kHungUp;
    }
    if (n < 0) return Io::kFailed;
    m_receivedAnything = true;

    // While a purge is awaited, what came before its answer is dropped and what came
    // after is kept, so the stream is taken a byte at a time then, in order.
    const size_t step = (m_awaiting & kAnswerPurge) ? 1 : static_cast<size_t>(n);
    for (size_t at = 0; at < static_cast<size_t>(n); at += step) {
        std::vector<uint8_t> data;
        std::vector<Message> messages;
        const bool wellFormed =
            m_decoder.Feed(std::span<const uint8_t>(raw + at, step), &data, &messages);
        // Undelivered bytes alone count against the limit: with 65000 waiting, room is 536, so of
        // 1000 new bytes the last 464 are lost. Data is stored before the fault checks below, so
        // what preceded a fault can still be taken.
        const size_t room = kMaxKeptData - std::min(kMaxKeptData, m_data.size() - m_dataStart);
        m_data.insert(m_data.end(), data.begin(), data.begin() + std::min(room, data.size()));
        for (const Message& message : messages) {
            if (message.kind == Message::Kind::kNegotiation) {
                Negotiate(message.code, message.option);
            } else if (message.kind == Message::Kind::kSubnegotiation &&
                       message.option == kOptionComPort) {
                HandleComPort(message.payload);
            }
        }
        // An outbox over its limit ends the session just as a malformed stream does. The next test
        // catches a fault raised inside HandleComPort.
        if (!wellFormed || m_outbox.size() > kMaxQueued) return Fail(EPROTO);
        if (m_broken) return Io::kFailed;
    }
    // Answers to the server's negotiations leave at once.
    const Io flushed = Flush();
    if (flushed == Io::kFailed || flushed == Io::kHungUp) return flushed;
    return Io::kProgress;
}

Rfc2217Session::Io Rfc2217Session::ReceiveAll() {
    // Bounded, so a server that never stops sending cannot hold the caller here.
    for (int round = 0; round < 64; ++round) {
        const Io result = Receive();
        if (result != Io::kProgress) return result;
    }
    return Io::kProgress;
}

// Receiving comes first so that answers to what just arrived go out in the same call. An idle
// result is folded into kProgress, so callers check their own condition rather than this value.
Rfc2217Session::Io Rfc2217Session::Exchange() {
    const Io received = ReceiveAll();
    if (received == Io::kHungUp || received == Io::kFailed) return received;
    const Io sent = Flush();
    if (sent == Io::kHungUp || sent == Io::kFailed) return sent;
    return Io::kProgress;
}

size_t Rfc2217Session::TakeData(uint8_t* buffer, size_t count) {
    const size_t n = std::min(count, m_data.size() - m_dataStart);
    if (n == 0) return 0;
    std::memcpy(buffer, m_data.data() + m_dataStart, n);
    m_dataStart += n;
    if (m_dataStart == m_data.size()) {
        DropData();
    } else if (m_dataStart >= kReceiveChunk) {
        m_data.erase(m_data.begin(), m_data.begin() + static_cast<long>(m_dataStart));
        m_dataStart = 0;
    }
    return n;
}

void Rfc2217Session::DropData() {
    m_data.clear();
    m_dataStart = 0;
}

}  // namespace posbench::comm
