// The server's answers, byte for byte, written out from the protocol's sequences.
#include "devices/line/com_port_responder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace posbench::line {
namespace {

namespace telnet = comm::telnet;
using Bytes = std::vector<std::uint8_t>;

// Plays the tool's side of one connection: the decoder turns its bytes into messages and the
// responder answers them. Both live as long as the object, so what one `Send` sets still holds for
// the next.
class Conversation {
  public:
    // 0x30 is CTS (0x10) together with DSR (0x20), both raised at the start; "sig" is the text
    // given back when the signature is asked.
    Conversation() : m_responder(Line(), 0x30, "sig") {}
    // The rate is left at its default, which the script sees as 0x2580, 9600 baud. Seven bits and
    // even parity differ from 8N1, so the answers to "ask the data size" and "ask the parity" show
    // that this line was taken over.
    static LineSettings Line() {
        LineSettings line;
        line.dataBits = 7;
        line.parity = Parity::Even;
        return line;
    }
    // What the server answers to the bytes a tool sends.
    Bytes Send(const Bytes& bytes) {
        // `data` receives plain bytes outside the Telnet commands and is dropped; the tests look
        // at the answers alone.
        Bytes data, out;
        std::vector<telnet::Message> messages;
        EXPECT_TRUE(m_decoder.Feed(bytes, &data, &messages));
        for (const auto& message : messages) m_responder.Handle(message, out);
        return out;
    }
    ComPortResponder& responder() { return m_responder; }

  private:
    telnet::Decoder m_decoder;
    ComPortResponder m_responder;
};

// IAC SB COM-PORT payload IAC SE (the codec's own encoder is tested on its own).
Bytes Sub(const Bytes& payload) {
    // For example, `Sub({0x07})` gives FF FA 2C 07 FF F0.
    Bytes bytes;
    telnet::AppendSubnegotiation(bytes, telnet::kOptionComPort, payload);
    return bytes;
}

TEST(ComPortResponder, AnswersEachRequestAsAPortServer) {
    Conversation tool;
    // The steps run in order on one connection, and later ones rely on earlier ones. An answer's
    // code is the request's plus 100: 0x01 is answered with 0x65. A value that is not taken is
    // answered with the one in force, so 10 baud gets 0x4B00, the 19200 set just before.
    const struct {
        const char* what;
        // An empty answer means that the server must stay silent, not that the step goes
        // unchecked.
        Bytes request, answer;
    } script[] = {
        // The option is taken, and the tool learns CTS and DSR at once.
        {"WILL COM-PORT",
         {0xFF, 0xFB, 0x2C},
         {0xFF, 0xFD, 0x2C, 0xFF, 0xFA, 0x2C, 0x6B, 0x30, 0xFF, 0xF0}},
        {"WILL COM-PORT again: no loop", {0xFF, 0xFB, 0x2C}, {}},
        {"DO COM-PORT", {0xFF, 0xFD, 0x2C}, {0xFF, 0xFB, 0x2C}},
        {"DO ECHO refused", {0xFF, 0xFD, 0x01}, {0xFF, 0xFC, 0x01}},
        {"DO BINARY", {0xFF, 0xFD, 0x00}, {0xFF, 0xFB, 0x00}},
        {"WILL SGA", {0xFF, 0xFB, 0x03}, {0xFF, 0xFD, 0x03}},
        {"ask the rate", Sub({0x01, 0, 0, 0, 0}), Sub({0x65, 0x00, 0x00, 0x25, 0x80})},
        {"19200", Sub({0x01, 0x00, 0x00, 0x4B, 0x00}), Sub({0x65, 0x00, 0x00, 0x4B, 0x00})},
        {"10 baud is kept out", Sub({0x01, 0, 0, 0, 10}), Sub({0x65, 0x00, 0x00, 0x4B, 0x00})},
        {"ask the data size", Sub({0x02, 0}), Sub({0x66, 7})},
        {"8 data bits", Sub({0x02, 8}), Sub({0x66, 8})},
        {"9 data bits kept out", Sub({0x02, 9}), Sub({0x66, 8})},
        {"ask the parity", Sub({0x03, 0}), Sub({0x67, 3})},
        {"no parity", Sub({0x03, 1}), Sub({0x67, 1})},
        {"two stop bits", Sub({0x04, 2}), Sub({0x68, 2})},
        {"1.5 stop bits", Sub({0x04, 3}), Sub({0x68, 3})},
        {"DTR on", Sub({0x05, 8}), Sub({0x69, 8})},
        {"ask DTR", Sub({0x05, 7}), Sub({0x69, 8})},
        {"RTS off", Sub({0x05, 12}), Sub({0x69, 12})},
        {"ask RTS", Sub({0x05, 10}), Sub({0x69, 12})},
        {"hardware flow", Sub({0x05, 3}), Sub({0x69, 3})},
        {"ask the flow", Sub({0x05, 0}), Sub({0x69, 3})},
        {"DCD flow is not taken", Sub({0x05, 17}), Sub({0x69, 3})},
        {"break on", Sub({0x05, 5}), Sub({0x69, 5})},
        {"ask break", Sub({0x05, 4}), Sub({0x69, 5})},
        {"inbound XON/XOFF flow", Sub({0x05, 15}), Sub({0x69, 15})},
        {"inbound hardware flow", Sub({0x05, 16}), Sub({0x69, 16})},
        {"DTR inbound flow is not taken", Sub({0x05, 18}), Sub({0x69, 16})},
        {"ask the inbound flow: not the outbound one", Sub({0x05, 13}), Sub({0x69, 16})},
        {"signature asked", Sub({0x00}), Sub({0x64, 's', 'i', 'g'})},
        {"signature told", Sub({0x00, 'p', 'y'}), {}},
        {"poll the modem state", Sub({0x07}), Sub({0x6B, 0x30})},
        {"modem mask: CTS alone", Sub({0x0B, 0x10}), Sub({0x6F, 0x10})},
        {"poll through the mask", Sub({0x07}), Sub({0x6B, 0x10})},
        {"line mask: parity, framing", Sub({0x0A, 0x0C}), Sub({0x6E, 0x0C})},
        {"purge both", Sub({0x0C, 3}), Sub({0x70, 3})},
        {"purge with no buffer named", Sub({0x0C, 7}), {}},
        {"a server's answer is not answered", Sub({0x65, 0, 0, 0x25, 0x80}), {}},
        {"an unknown code is not answered", Sub({0x33, 1}), {}},
        {"a rate of the wrong length is not answered", Sub({0x01, 0x25, 0x80}), {}},
        {"another option's subnegotiation is not ours", {0xFF, 0xFA, 0x1F, 0x07, 0xFF, 0xF0}, {}},
    };
    for (const auto& step : script)
        EXPECT_THAT(tool.Send(step.request), ::testing::ElementsAreArray(step.answer)) << step.what;

    const ToolPort& port = tool.responder().Port();
    // What the script leaves behind: 19200 and 8 data bits outlived the refused 10 baud and 9
    // bits, then came no parity and 1.5 stop bits. RTS/CTS is the outbound flow; the inbound
    // requests 15 and 16 do not change it.
    EXPECT_EQ(Describe(port.line), "19200 8N1.5 RTS/CTS");
    EXPECT_TRUE(port.dtr);
    // Turned off by request 12, and the hardware flow asked afterwards does not raise it again.
    EXPECT_FALSE(port.rts);
    EXPECT_TRUE(port.breakOn);
    // 3 is the purge of both buffers; the later request with 7 was ignored and did not replace it.
    EXPECT_EQ(tool.responder().TakePurge(), 3);
    EXPECT_EQ(tool.responder().TakePurge(), 0) << "taken once";
}

// Until the tool sets a mask, every modem line and delta is announced.
TEST(ComPortResponder, WithoutAMaskEveryModemLineIsAnnounced) {
    ComPortResponder responder(Conversation::Line(), 0xFF, "sig");
    telnet::Decoder decoder;
    Bytes data, out;
    std::vector<telnet::Message> messages;
    const Bytes will = {0xFF, 0xFB, 0x2C};
    ASSERT_TRUE(decoder.Feed(will, &data, &messages));
    for (const auto& message : messages) responder.Handle(message, out);
    // The state 0xFF equals IAC, so it is doubled inside the subnegotiation: after 0x6B come FF FF
    // for the state, then FF F0 for the end.
    EXPECT_THAT(out, ::testing::ElementsAreArray(
                         Bytes{0xFF, 0xFD, 0x2C, 0xFF, 0xFA, 0x2C, 0x6B, 0xFF, 0xFF, 0xFF, 0xF0}));
}

TEST(ComPortResponder, AnnouncesTheDevicesLinesThroughTheMask) {
    Conversation tool;
    Bytes out;
    // The state is kept although nothing is sent, which is why the answer to WILL below carries
    // 0x20 and not the 0x30 of the start.
    tool.responder().SetModemState(0x20, out);
    EXPECT_TRUE(out.empty()) << "nothing before the tool takes the option";
    EXPECT_THAT(
        tool.Send({0xFF, 0xFB, 0x2C}),
        ::testing::ElementsAreArray({0xFF, 0xFD, 0x2C, 0xFF, 0xFA, 0x2C, 0x6B, 0x20, 0xFF, 0xF0}));

    // CTS rises, then falls: each time the state with the delta bit.
    tool.responder().SetModemState(0x30, out);
    tool.responder().SetModemState(0x20, out);
    // The low bit 0x01 says that CTS changed: 0x20 to 0x30 is sent as 0x31, and back to 0x20 as
    // 0x21.
    EXPECT_THAT(out, ::testing::ElementsAreArray({0xFF, 0xFA, 0x2C, 0x6B, 0x31, 0xFF, 0xF0, 0xFF,
                                                  0xFA, 0x2C, 0x6B, 0x21, 0xFF, 0xF0}));
    // A mask without DSR: a DSR change is not announced, a CTS change is.
    out.clear();
    // 0x11 is CTS with its delta bit. The answer to the mask is returned by `Send` and dropped
    // here, so `out` holds just what the state changes add.
    tool.Send(Sub({0x0B, 0x11}));
    // From 0x20 to 0x00 only DSR falls; the mask leaves nothing of that, so no message goes out.
    // The new state still counts as the base for the next change.
    tool.responder().SetModemState(0x00, out);
    EXPECT_TRUE(out.empty());
    tool.responder().SetModemState(0x10, out);
    EXPECT_THAT(out, ::testing::ElementsAreArray({0xFF, 0xFA, 0x2C, 0x6B, 0x11, 0xFF, 0xF0}));

    // Line errors go out only for the bits the tool's line mask takes (none by default).
    out.clear();
    tool.responder().ReportLineState(0x04, out);
    EXPECT_TRUE(out.empty());
    tool.Send(Sub({0x0A, 0x04}));
    // Two errors are reported, but 0x0C through the mask 0x04 leaves 0x04.
    tool.responder().ReportLineState(0x0C, out);
    EXPECT_THAT(out, ::testing::ElementsAreArray({0xFF, 0xFA, 0x2C, 0x6A, 0x04, 0xFF, 0xF0}));
}

TEST(ComPortResponder, HoldsWhatTheToolSuspends) {
    Conversation tool;
    // Suspend (0x08) and resume (0x09) get no answer; they only switch the flag that `Suspended`
    // returns.
    EXPECT_TRUE(tool.Send(Sub({0x08})).empty());
    EXPECT_TRUE(tool.responder().Suspended());
    EXPECT_TRUE(tool.Send(Sub({0x09})).empty());
    EXPECT_FALSE(tool.responder().Suspended());
}

}  // namespace
}  // namespace posbench::line
