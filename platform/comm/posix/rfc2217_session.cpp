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
constexpr size_t kSendChunk = 2048;
// Answers to negotiations wait here while the server does not read; a server that asks
// without end and never reads is broken, and must not take memory without end.
constexpr size_t kMaxQueued = 64 * 1024;

uint8_t ClientCode(ComPortCommand command) {
    return static_cast<uint8_t>(command);
}

bool ConnectionLost(int error) {
    return error == ECONNRESET || error == EPIPE || error == ENOTCONN || error == ETIMEDOUT ||
           error == EHOSTUNREACH || error == ENETUNREACH || error == ECONNABORTED;
}

}  // namespace

bool Rfc2217Session::Acceptable(uint8_t option) {
    return option == kOptionBinary || option == kOptionSuppressGoAhead || option == kOptionComPort;
}

void Rfc2217Session::StartNegotiation() {
    std::vector<uint8_t> out;
    for (const uint8_t option : {kOptionComPort, kOptionBinary, kOptionSuppressGoAhead}) {
        AppendNegotiation(out, kWill, option);
        us_[option].asked = true;
    }
    for (const uint8_t option : {kOptionBinary, kOptionSuppressGoAhead}) {
        AppendNegotiation(out, kDo, option);
        them_[option].asked = true;
    }
    Queue(out);
}

void Rfc2217Session::Queue(const std::vector<uint8_t>& bytes) {
    outbox_.insert(outbox_.end(), bytes.begin(), bytes.end());
}

void Rfc2217Session::QueueComPortByte(ComPortCommand command, uint8_t value) {
    std::vector<uint8_t> out;
    AppendComPortByte(out, ClientCode(command), value);
    Queue(out);
}

void Rfc2217Session::AskLine() {
    SendLine({kAskCurrent, kAskCurrent, kAskCurrent, kAskCurrent, kControlAskFlow});
}

void Rfc2217Session::SendLine(const RemoteLine& line) {
    std::vector<uint8_t> out;
    AppendComPortBaudRate(out, ClientCode(ComPortCommand::kSetBaudRate), line.baud);
    Queue(out);
    QueueComPortByte(ComPortCommand::kSetDataSize, line.dataSize);
    QueueComPortByte(ComPortCommand::kSetParity, line.parity);
    QueueComPortByte(ComPortCommand::kSetStopSize, line.stopSize);
    QueueComPortByte(ComPortCommand::kSetControl, line.flow);
    awaiting_ |= kAnswerLine;
}

void Rfc2217Session::SetModemStateMask(uint8_t mask) {
    QueueComPortByte(ComPortCommand::kSetModemStateMask, mask);
}

void Rfc2217Session::SetLineStateMask(uint8_t mask) {
    QueueComPortByte(ComPortCommand::kSetLineStateMask, mask);
}

void Rfc2217Session::PurgeReceived() {
    QueueComPortByte(ComPortCommand::kPurgeData, kPurgeReceive);
    awaiting_ |= kAnswerPurge;
}

void Rfc2217Session::SetControl(uint8_t value) {
    QueueComPortByte(ComPortCommand::kSetControl, value);
}

Rfc2217Session::Io Rfc2217Session::Fail(int error) {
    if (!broken_) {
        broken_ = true;
        ::shutdown(fd_, SHUT_RDWR);
    }
    errno = error;
    return Io::kFailed;
}

Rfc2217Session::Io Rfc2217Session::Flush() {
    if (broken_) return Fail(EPROTO);
    bool progress = false;
    while (!outbox_.empty()) {
        const ssize_t n = ::send(fd_, outbox_.data(), outbox_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            outbox_.erase(outbox_.begin(), outbox_.begin() + n);
            progress = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && ConnectionLost(errno)) {
            hungUp_ = true;
            return Io::kHungUp;
        }
        return Io::kFailed;
    }
    return progress ? Io::kProgress : Io::kIdle;
}

long Rfc2217Session::SendData(const uint8_t* bytes, size_t count) {
    if (!outbox_.empty()) return 0;
    size_t taken = 0;
    std::vector<uint8_t> wire;
    while (taken < count) {
        const size_t chunk = std::min(count - taken, kSendChunk);
        wire.clear();
        AppendData(wire, std::span(bytes + taken, chunk));
        const ssize_t n = ::send(fd_, wire.data(), wire.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0) {
            if (ConnectionLost(errno)) hungUp_ = true;
            return -1;
        }
        // Count the data bytes whose wire form went out whole; a doubled 0xFF cut in two
        // keeps its second half queued, so the stream stays well formed.
        size_t sent = 0;
        size_t source = 0;
        while (sent < static_cast<size_t>(n)) {
            const size_t length = bytes[taken + source] == kIac ? 2 : 1;
            if (sent + length > static_cast<size_t>(n)) outbox_.push_back(kIac);
            sent += length;
            ++source;
        }
        taken += source;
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
    if (side.enabled) AppendNegotiation(out, no, option);
    side = {};
}

void Rfc2217Session::Negotiate(uint8_t verb, uint8_t option) {
    std::vector<uint8_t> out;
    switch (verb) {
        case kDo:
            Asked(us_[option], option, kWill, kWont, out);
            break;
        case kDont:
            if (option == kOptionComPort && (us_[option].asked || us_[option].enabled)) {
                comPortRefused_ = true;
            }
            Stopped(us_[option], option, kWont, out);
            break;
        case kWill:
            Asked(them_[option], option, kDo, kDont, out);
            break;
        case kWont:
            Stopped(them_[option], option, kDont, out);
            break;
    }
    usComPort_ = us_[kOptionComPort].enabled;
    Queue(out);
}

void Rfc2217Session::HandleComPort(const std::vector<uint8_t>& payload) {
    const auto message = ParseComPort(payload);
    if (!message) {
        Fail(EPROTO);
        return;
    }
    // A server's own codes only; a client's echoed back mean nothing here.
    if (!message->fromServer) return;
    const auto value = static_cast<uint8_t>(message->value);
    switch (message->command) {
        case ComPortCommand::kSetBaudRate:
            acknowledged_.baud = message->value;
            awaiting_ &= ~kAnswerBaud;
            break;
        case ComPortCommand::kSetDataSize:
            acknowledged_.dataSize = value;
            awaiting_ &= ~kAnswerDataSize;
            break;
        case ComPortCommand::kSetParity:
            acknowledged_.parity = value;
            awaiting_ &= ~kAnswerParity;
            break;
        case ComPortCommand::kSetStopSize:
            acknowledged_.stopSize = value;
            awaiting_ &= ~kAnswerStopSize;
            break;
        case ComPortCommand::kSetControl:
            if (value == kControlFlowNone || value == kControlFlowXonXoff ||
                value == kControlFlowHardware) {
                acknowledged_.flow = value;
                awaiting_ &= ~kAnswerFlow;
            }
            break;
        case ComPortCommand::kNotifyModemState:
            modemState_ = value;
            if (value != 0) modemKnown_ = true;
            break;
        case ComPortCommand::kPurgeData:
            if (value == kPurgeReceive || value == kPurgeBoth) {
                DropData();
                awaiting_ &= ~kAnswerPurge;
            }
            break;
        default:
            break;
    }
}

Rfc2217Session::Io Rfc2217Session::Receive() {
    if (broken_) return Fail(EPROTO);
    uint8_t raw[kReceiveChunk];
    ssize_t n;
    do {
        n = ::recv(fd_, raw, sizeof raw, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Io::kIdle;
    if (n == 0 || (n < 0 && ConnectionLost(errno))) {
        hungUp_ = true;
        return Io::kHungUp;
    }
    if (n < 0) return Io::kFailed;
    receivedAnything_ = true;

    // While a purge is awaited, what came before its answer is dropped and what came
    // after is kept, so the stream is taken a byte at a time then, in order.
    const size_t step = (awaiting_ & kAnswerPurge) ? 1 : static_cast<size_t>(n);
    for (size_t at = 0; at < static_cast<size_t>(n); at += step) {
        std::vector<uint8_t> data;
        std::vector<Message> messages;
        const bool wellFormed =
            decoder_.Feed(std::span<const uint8_t>(raw + at, step), &data, &messages);
        const size_t room = kMaxKeptData - std::min(kMaxKeptData, data_.size() - dataStart_);
        data_.insert(data_.end(), data.begin(), data.begin() + std::min(room, data.size()));
        for (const Message& message : messages) {
            if (message.kind == Message::Kind::kNegotiation) {
                Negotiate(message.code, message.option);
            } else if (message.kind == Message::Kind::kSubnegotiation &&
                       message.option == kOptionComPort) {
                HandleComPort(message.payload);
            }
        }
        if (!wellFormed || outbox_.size() > kMaxQueued) return Fail(EPROTO);
        if (broken_) return Io::kFailed;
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

Rfc2217Session::Io Rfc2217Session::Exchange() {
    const Io received = ReceiveAll();
    if (received == Io::kHungUp || received == Io::kFailed) return received;
    const Io sent = Flush();
    if (sent == Io::kHungUp || sent == Io::kFailed) return sent;
    return Io::kProgress;
}

size_t Rfc2217Session::TakeData(uint8_t* buffer, size_t count) {
    const size_t n = std::min(count, data_.size() - dataStart_);
    if (n == 0) return 0;
    std::memcpy(buffer, data_.data() + dataStart_, n);
    dataStart_ += n;
    if (dataStart_ == data_.size()) {
        DropData();
    } else if (dataStart_ >= kReceiveChunk) {
        data_.erase(data_.begin(), data_.begin() + static_cast<long>(dataStart_));
        dataStart_ = 0;
    }
    return n;
}

void Rfc2217Session::DropData() {
    data_.clear();
    dataStart_ = 0;
}

}  // namespace posbench::comm
