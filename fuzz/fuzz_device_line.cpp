// Arbitrary bytes from a tool (0 to 300 of them) through the Telnet decoder and the
// server's COM-PORT answers: nothing may crash, the tool's port never holds settings a
// UART cannot take, and every answer is a well-formed Telnet stream. The same bytes then
// cross the framing model at the settings the tool chose: sent and read alike, they must
// arrive unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "devices/line/com_port_responder.h"
#include "devices/line/uart_framing.h"
#include "platform/comm/telnet_com_port.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace posbench;
    if (size > 300) size = 300;
    comm::telnet::Decoder decoder;
    line::ComPortResponder responder(line::LineSettings{}, 0x30, "fuzz");
    std::vector<std::uint8_t> bytes, answers;
    std::vector<comm::telnet::Message> messages;
    decoder.Feed({data, size}, &bytes, &messages);
    for (const auto& message : messages) responder.Handle(message, answers);
    responder.SetModemState(size > 0 ? data[0] & 0xF0 : 0, answers);

    const line::LineSettings& port = responder.Port().line;
    Check(port.baud >= 50 && port.baud <= 4000000);
    Check(port.dataBits >= 5 && port.dataBits <= 8);

    // The answers decode as messages only, each a COM-PORT answer or a negotiation.
    comm::telnet::Decoder check;
    std::vector<std::uint8_t> stray;
    std::vector<comm::telnet::Message> answered;
    Check(check.Feed(answers, &stray, &answered) && !check.InsideSequence() && stray.empty());
    for (const auto& message : answered) {
        if (message.kind != comm::telnet::Message::Kind::kSubnegotiation) continue;
        const auto parsed = comm::telnet::ParseComPort(message.payload);
        Check(parsed.has_value() && parsed->fromServer);
    }

    // Framing at the tool's own settings, both ends alike: the bytes pass unchanged. The
    // rate is kept low enough that long bursts stay quick to model.
    line::LineSettings alike = port;
    alike.baud = 50 + port.baud % 20000;
    const line::Reception got = line::ReceiveBurst(bytes.data(), bytes.size(), alike, alike);
    Check(got.parityErrors == 0 && got.framingErrors == 0 && got.bytes.size() == bytes.size());
    const unsigned mask = (1u << alike.dataBits) - 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) Check(got.bytes[i].value == (bytes[i] & mask));
    return 0;
}
