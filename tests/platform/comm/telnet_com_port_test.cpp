// The Telnet/COM-PORT codec: bytes written out by hand from the protocol's sequences.
#include "platform/comm/telnet_com_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace posbench::comm::telnet {
namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAreArray;

// Each expectation is the complete byte string, so a missing escape, a swapped byte or a lost end
// marker fails the match.
TEST(TelnetEncoder, WritesTheProtocolSequences) {
    Bytes out;
    // Data bytes of 0xFF are doubled so that the receiver does not take them for the start of a
    // command. Three of the five bytes here are 0xFF, so eight come out; 0x00 passes unchanged.
    AppendData(out, Bytes{0x41, 0xFF, 0x00, 0xFF, 0xFF});
    EXPECT_THAT(out, ElementsAreArray({0x41, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));

    // The encoder functions append to the buffer, so without this the eight bytes above would
    // precede the negotiations.
    out.clear();
    // A negotiation is three bytes: 0xFF, the verb, the option. Two in a row go out with nothing
    // between them.
    AppendNegotiation(out, kWill, kOptionComPort);
    AppendNegotiation(out, kDont, kOptionEcho);
    EXPECT_THAT(out, ElementsAreArray({0xFF, 0xFB, 0x2C, 0xFF, 0xFE, 0x01}));

    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, and each one fills a
        // buffer of its own.
        Bytes (*encode)();
        Bytes expected;
    };
    const Case cases[] = {
        {"9600 baud",
         [] {
             Bytes b;
             // 9600 is 0x2580, written as four bytes with the highest first: 00 00 25 80.
             AppendComPortBaudRate(b, 1, 9600);
             return b;
         },
         {0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0x25, 0x80, 0xFF, 0xF0}},
        {"115200 baud from a server",
         [] {
             Bytes b;
             // The server's codes are the client's plus 100, so its baud rate code is 101, or
             // 0x65. The rate 115200 is 0x0001C200.
             AppendComPortBaudRate(b, 101, 115200);
             return b;
         },
         {0xFF, 0xFA, 0x2C, 0x65, 0x00, 0x01, 0xC2, 0x00, 0xFF, 0xF0}},
        {"a rate holding 0xFF is escaped",
         [] {
             Bytes b;
             // The rate's last byte is 0xFF and must be doubled. The tail FF FF FF F0 then reads
             // as one escaped 0xFF followed by the end marker FF F0.
             AppendComPortBaudRate(b, 1, 0x1FF);
             return b;
         },
         {0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xF0}},
        {"7 data bits",
         [] {
             Bytes b;
             AppendComPortByte(b, 2, 7);
             return b;
         },
         {0xFF, 0xFA, 0x2C, 0x02, 0x07, 0xFF, 0xF0}},
        {"DTR on",
         [] {
             Bytes b;
             AppendComPortByte(b, 5, kControlDtrOn);
             return b;
         },
         {0xFF, 0xFA, 0x2C, 0x05, 0x08, 0xFF, 0xF0}},
        {"modem-state mask 0xFF",
         [] {
             Bytes b;
             AppendComPortByte(b, 11, 0xFF);
             return b;
         },
         {0xFF, 0xFA, 0x2C, 0x0B, 0xFF, 0xFF, 0xFF, 0xF0}},
        {"signature text",
         [] {
             Bytes b;
             AppendComPort(b, 0, Bytes{'h', 'i'});
             return b;
         },
         {0xFF, 0xFA, 0x2C, 0x00, 0x68, 0x69, 0xFF, 0xF0}},
    };
    for (const Case& c : cases) EXPECT_THAT(c.encode(), ElementsAreArray(c.expected)) << c.what;
}

// Feed adds to both lists, so one Decoded can gather the output of many calls. Data and messages
// are kept apart, and their order relative to each other is not recorded.
struct Decoded {
    Bytes data;
    std::vector<Message> messages;
};

Message Negotiation(uint8_t verb, uint8_t option) {
    return {Message::Kind::kNegotiation, verb, option, {}};
}
Message Sub(uint8_t option, Bytes payload) {
    return {Message::Kind::kSubnegotiation, kSb, option, std::move(payload)};
}
Message Command(uint8_t code) {
    return {Message::Kind::kCommand, code, 0, {}};
}

TEST(TelnetDecoder, SplitsDataFromMessagesWhereverTheStreamIsCut) {
    // What a server might send: negotiations, a modem-state notice carrying an escaped
    // 0xFF, a NOP and a data mark between data bytes that include escaped 0xFF bytes.
    const Bytes stream = {0xFF, 0xFD, 0x2C, 0xFF, 0xFB, 0x00, 'a',  0xFF, 0xFF, 'b',  0xFF, 0xFA,
                          0x2C, 0x6B, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xF1, 'c',  0xFF, 0xF2, 0xFF,
                          0xFA, 0x2C, 0x65, 0x00, 0x00, 0x25, 0x80, 0xFF, 0xF0, 0xFF, 0xFF};
    const Bytes data = {'a', 0xFF, 'b', 'c', 0xFF};
    // Payloads are expected without framing and with escapes undone: FF FF after 0x6B in the
    // stream is a single 0xFF here.
    const std::vector<Message> messages = {Negotiation(kDo, kOptionComPort),
                                           Negotiation(kWill, kOptionBinary),
                                           Sub(kOptionComPort, {0x6B, 0xFF}),
                                           Command(kNop),
                                           Command(kDm),
                                           Sub(kOptionComPort, {0x65, 0x00, 0x00, 0x25, 0x80})};

    // The 35 bytes are fed in pieces of every size from 1 to 35, so cuts fall between 0xFF and the
    // byte after it, and inside payloads.
    for (size_t chunk = 1; chunk <= stream.size(); ++chunk) {
        // The decoder carries an unfinished sequence from one Feed to the next, so each chunk size
        // needs a new one.
        Decoder decoder;
        Decoded got;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            // The last piece may be shorter: chunks of 4 leave 3 bytes at the end.
            const size_t n = std::min(chunk, stream.size() - at);
            ASSERT_TRUE(decoder.Feed(std::span(stream).subspan(at, n), &got.data, &got.messages));
        }
        EXPECT_EQ(got.data, data) << "chunks of " << chunk;
        EXPECT_EQ(got.messages, messages) << "chunks of " << chunk;
        EXPECT_FALSE(decoder.InsideSequence());
    }
}

TEST(TelnetDecoder, MalformedOrEndlessSubnegotiationsFailAndStayFailed) {
    struct Case {
        const char* what;
        Bytes stream;
        DecodeError error;
    };
    Bytes endless = {0xFF, 0xFA, 0x2C, 0x07};
    // The payload starts after the option byte, so 0x07 plus this filler is one byte over the
    // limit.
    endless.resize(endless.size() + Decoder::kMaxSubnegotiation, 0x10);
    const Case cases[] = {
        {"IAC followed by a command inside SB",
         {0xFF, 0xFA, 0x2C, 0x07, 0xFF, 0xF1},
         DecodeError::kMalformed},
        {"a new SB inside SB", {0xFF, 0xFA, 0x2C, 0xFF, 0xFA, 0x2C}, DecodeError::kMalformed},
        {"a subnegotiation without its end", endless, DecodeError::kSubnegotiationTooLong},
    };
    for (const Case& c : cases) {
        Decoder decoder;
        Decoded got;
        EXPECT_FALSE(decoder.Feed(c.stream, &got.data, &got.messages)) << c.what;
        EXPECT_EQ(decoder.Error(), c.error) << c.what;
        // A subnegotiation that fails part way delivers no message, not even the part already
        // read.
        EXPECT_TRUE(got.messages.empty()) << c.what;
        // Nothing after the fault is decoded, data included.
        EXPECT_FALSE(decoder.Feed(Bytes{'x', 'y'}, &got.data, &got.messages)) << c.what;
        EXPECT_TRUE(got.data.empty()) << c.what;
    }
    // A payload of exactly the limit is still accepted.
    Bytes longest = {0xFF, 0xFA, 0x2C};
    // Without a command byte ahead of the filler, the payload is exactly the limit, one byte less
    // than in the endless case.
    longest.resize(longest.size() + Decoder::kMaxSubnegotiation, 0x10);
    longest.insert(longest.end(), {0xFF, 0xF0});
    Decoder decoder;
    Decoded got;
    EXPECT_TRUE(decoder.Feed(longest, &got.data, &got.messages));
    ASSERT_EQ(got.messages.size(), 1u);
    EXPECT_EQ(got.messages[0].payload.size(), Decoder::kMaxSubnegotiation);
}

TEST(TelnetDecoder, WhatTheEncoderEscapesComesBackAsTheSameData) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(12);
    Bytes data(4096);
    // Over a quarter of the bytes become 0xFF, which makes runs of them common; there a wrongly
    // paired escape would show.
    for (uint8_t& byte : data) byte = random() % 4 == 0 ? 0xFF : static_cast<uint8_t>(random());
    Bytes wire;
    AppendData(wire, data);
    Decoder decoder;
    Decoded got;
    ASSERT_TRUE(decoder.Feed(wire, &got.data, &got.messages));
    EXPECT_EQ(got.data, data);
    // A message here would mean that an escaped 0xFF had been taken for a command.
    EXPECT_TRUE(got.messages.empty());
}

TEST(ComPortPayload, ParsesEachCommandAndRefusesWrongLengths) {
    struct Case {
        const char* what;
        Bytes payload;
        std::optional<ComPortMessage> expected;
    };
    using C = ComPortCommand;
    // The first byte is the command code; from 100 up it is the server's form of the same command,
    // so 0x70 (112) and 0x0C (12) are both purge. A baud rate needs four value bytes, suspend and
    // resume none, and a signature takes any length. The refused codes lie just past each range,
    // 13 and 113, or between them, 0x50 (80).
    const Case cases[] = {
        {"client baud rate",
         {0x01, 0x00, 0x00, 0x25, 0x80},
         ComPortMessage{C::kSetBaudRate, false, 9600, ""}},
        {"server baud rate",
         {0x65, 0x00, 0x01, 0xC2, 0x00},
         ComPortMessage{C::kSetBaudRate, true, 115200, ""}},
        {"server data size", {0x66, 0x07}, ComPortMessage{C::kSetDataSize, true, 7, ""}},
        {"server parity", {0x67, 0x03}, ComPortMessage{C::kSetParity, true, 3, ""}},
        {"server stop size", {0x68, 0x01}, ComPortMessage{C::kSetStopSize, true, 1, ""}},
        {"server control", {0x69, 0x03}, ComPortMessage{C::kSetControl, true, 3, ""}},
        {"modem state", {0x6B, 0x30}, ComPortMessage{C::kNotifyModemState, true, 0x30, ""}},
        {"line state", {0x6A, 0x60}, ComPortMessage{C::kNotifyLineState, true, 0x60, ""}},
        {"purge", {0x70, 0x01}, ComPortMessage{C::kPurgeData, true, 1, ""}},
        {"client purge", {0x0C, 0x03}, ComPortMessage{C::kPurgeData, false, 3, ""}},
        {"suspend", {0x6C}, ComPortMessage{C::kFlowControlSuspend, true, 0, ""}},
        {"signature", {0x64, 'd', 'e', 'v'}, ComPortMessage{C::kSignature, true, 0, "dev"}},
        {"empty signature asks for one", {0x00}, ComPortMessage{C::kSignature, false, 0, ""}},
        {"empty payload", {}, std::nullopt},
        {"short baud rate", {0x65, 0x00, 0x25, 0x80}, std::nullopt},
        {"long baud rate", {0x65, 0x00, 0x00, 0x00, 0x25, 0x80}, std::nullopt},
        {"data size without value", {0x66}, std::nullopt},
        {"parity with two values", {0x67, 0x03, 0x03}, std::nullopt},
        {"resume with a value", {0x6D, 0x01}, std::nullopt},
        {"unknown client code", {0x0D, 0x01}, std::nullopt},
        {"code between the ranges", {0x50, 0x01}, std::nullopt},
        {"unknown server code", {0x71, 0x01}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseComPort(c.payload), c.expected) << c.what;
}

}  // namespace
}  // namespace posbench::comm::telnet
