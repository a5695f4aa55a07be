// What a network serial port's server sends is outside input: the Telnet decoder and the
// client session that answers it must take any byte stream, cut anywhere, without a
// crash or unbounded memory, and a stream it accepts must hold together.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/comm/posix/rfc2217_session.h"
#include "platform/comm/telnet_com_port.h"

namespace {

using namespace posbench::comm::telnet;

void DecodeInChunks(std::span<const uint8_t> stream, size_t chunk) {
    Decoder decoder;
    std::vector<uint8_t> data;
    std::vector<Message> messages;
    bool ok = true;
    for (size_t at = 0; at < stream.size() && ok; at += chunk) {
        ok =
            decoder.Feed(stream.subspan(at, std::min(chunk, stream.size() - at)), &data, &messages);
    }
    if (ok == decoder.Failed()) std::abort();
    if (data.size() > stream.size()) std::abort();
    for (const Message& message : messages) {
        if (message.payload.size() > Decoder::kMaxSubnegotiation) std::abort();
        if (message.kind == Message::Kind::kSubnegotiation && message.option == kOptionComPort) {
            ParseComPort(message.payload);
        }
    }
    // The data decoded, sent again, comes back the same.
    std::vector<uint8_t> wire;
    AppendData(wire, data);
    Decoder again;
    std::vector<uint8_t> back;
    std::vector<Message> none;
    if (!again.Feed(wire, &back, &none) || back != data || !none.empty()) std::abort();
}

// The client session reading the stream from a socket and answering on it.
void RunSession(std::span<const uint8_t> stream) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair) != 0) return;
    posbench::comm::Rfc2217Session session(pair[0]);
    session.StartNegotiation();
    session.Flush();
    size_t at = 0;
    uint8_t sink[4096];
    for (int round = 0; round < 1000; ++round) {
        if (at < stream.size()) {
            const ssize_t n = ::send(pair[1], stream.data() + at, stream.size() - at, 0);
            if (n > 0) at += static_cast<size_t>(n);
        }
        const auto result = session.Receive();
        while (::recv(pair[1], sink, sizeof sink, 0) > 0) {
        }
        uint8_t data[64];
        session.TakeData(data, sizeof data);
        if (result == posbench::comm::Rfc2217Session::Io::kFailed) break;
        if (result == posbench::comm::Rfc2217Session::Io::kIdle && at == stream.size()) break;
    }
    const uint8_t reply[] = {'W', '\r', 0xFF};
    session.SendData(reply, sizeof reply);
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> stream(data + 1, size - 1);
    DecodeInChunks(stream, 1 + data[0] % 64);
    RunSession(stream);
    return 0;
}
