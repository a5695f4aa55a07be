#pragma once
// The Telnet protocol with the COM-PORT option (44), as a network serial port speaks
// it: constants, an encoder for negotiations, subnegotiations and escaped data, and an
// incremental decoder that splits the received stream into data bytes and Telnet
// messages. Pure code: no device, socket or clock. Both ends use it: a client sends
// COM-PORT commands with the codes below, a server answers with the same code + 100.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace posbench::comm::telnet {

// Telnet commands.
constexpr uint8_t kSe = 240;  // end of a subnegotiation
constexpr uint8_t kNop = 241;
constexpr uint8_t kDm = 242;  // data mark
constexpr uint8_t kBrk = 243;
constexpr uint8_t kIp = 244;
constexpr uint8_t kAo = 245;
constexpr uint8_t kAyt = 246;
constexpr uint8_t kEc = 247;
constexpr uint8_t kEl = 248;
constexpr uint8_t kGa = 249;
constexpr uint8_t kSb = 250;  // start of a subnegotiation
constexpr uint8_t kWill = 251;
constexpr uint8_t kWont = 252;
constexpr uint8_t kDo = 253;
constexpr uint8_t kDont = 254;
constexpr uint8_t kIac = 255;  // interpret as command; doubled when it is data

// Options.
constexpr uint8_t kOptionBinary = 0;
constexpr uint8_t kOptionEcho = 1;
constexpr uint8_t kOptionSuppressGoAhead = 3;
constexpr uint8_t kOptionComPort = 44;

// COM-PORT commands as a client sends them; a server's are these + kServerOffset.
enum class ComPortCommand : uint8_t {
    kSignature = 0,
    kSetBaudRate = 1,
    kSetDataSize = 2,
    kSetParity = 3,
    kSetStopSize = 4,
    kSetControl = 5,
    kNotifyLineState = 6,
    kNotifyModemState = 7,
    kFlowControlSuspend = 8,
    kFlowControlResume = 9,
    kSetLineStateMask = 10,
    kSetModemStateMask = 11,
    kPurgeData = 12,
};
constexpr uint8_t kServerOffset = 100;

// A value of 0 in SET-BAUDRATE, -DATASIZE, -PARITY, -STOPSIZE asks for the current one.
constexpr uint8_t kAskCurrent = 0;

// SET-PARITY values.
constexpr uint8_t kParityNone = 1, kParityOdd = 2, kParityEven = 3, kParityMark = 4,
                  kParitySpace = 5;
// SET-STOPSIZE values.
constexpr uint8_t kStopOne = 1, kStopTwo = 2, kStopOneAndHalf = 3;

// SET-CONTROL values.
constexpr uint8_t kControlAskFlow = 0;
constexpr uint8_t kControlFlowNone = 1;
constexpr uint8_t kControlFlowXonXoff = 2;
constexpr uint8_t kControlFlowHardware = 3;
constexpr uint8_t kControlAskBreak = 4, kControlBreakOn = 5, kControlBreakOff = 6;
constexpr uint8_t kControlAskDtr = 7, kControlDtrOn = 8, kControlDtrOff = 9;
constexpr uint8_t kControlAskRts = 10, kControlRtsOn = 11, kControlRtsOff = 12;
constexpr uint8_t kControlAskInboundFlow = 13;
constexpr uint8_t kControlInboundFlowNone = 14;
constexpr uint8_t kControlInboundFlowXonXoff = 15;
constexpr uint8_t kControlInboundFlowHardware = 16;
constexpr uint8_t kControlFlowDcd = 17, kControlInboundFlowDtr = 18, kControlFlowDsr = 19;

// Modem-state bits (NOTIFY-MODEMSTATE, SET-MODEMSTATE-MASK).
constexpr uint8_t kModemCd = 0x80, kModemRi = 0x40, kModemDsr = 0x20, kModemCts = 0x10;
constexpr uint8_t kModemDeltaCd = 0x08, kModemRiTrailingEdge = 0x04, kModemDeltaDsr = 0x02,
                  kModemDeltaCts = 0x01;

// Line-state bits (NOTIFY-LINESTATE, SET-LINESTATE-MASK).
constexpr uint8_t kLineTimeout = 0x80, kLineShiftEmpty = 0x40, kLineHoldingEmpty = 0x20,
                  kLineBreak = 0x10, kLineFraming = 0x08, kLineParity = 0x04, kLineOverrun = 0x02,
                  kLineDataReady = 0x01;

// PURGE-DATA values: the server's receive buffer, its transmit buffer, or both.
constexpr uint8_t kPurgeReceive = 1, kPurgeTransmit = 2, kPurgeBoth = 3;

// ---- Encoding: each appends to out.

// Data bytes, with every 0xFF doubled.
void AppendData(std::vector<uint8_t>& out, std::span<const uint8_t> data);

// IAC verb option, where verb is kWill, kWont, kDo or kDont.
void AppendNegotiation(std::vector<uint8_t>& out, uint8_t verb, uint8_t option);

// IAC SB option payload IAC SE, with 0xFF doubled inside the payload.
void AppendSubnegotiation(std::vector<uint8_t>& out, uint8_t option,
                          std::span<const uint8_t> payload);

// A COM-PORT subnegotiation: code (a client command, or + kServerOffset for a server's)
// and its value bytes.
void AppendComPort(std::vector<uint8_t>& out, uint8_t code, std::span<const uint8_t> value);
// The same with a one-byte value, and SET-BAUDRATE's four bytes in network order.
void AppendComPortByte(std::vector<uint8_t>& out, uint8_t code, uint8_t value);
void AppendComPortBaudRate(std::vector<uint8_t>& out, uint8_t code, uint32_t baud);

// ---- Decoding.

struct Message {
    enum class Kind : uint8_t {
        kNegotiation,     // code is the verb, option the option
        kSubnegotiation,  // option and payload (unescaped)
        kCommand,         // any other IAC command (NOP, BRK, GA ...): code
    };
    Kind kind = Kind::kCommand;
    uint8_t code = 0;
    uint8_t option = 0;
    std::vector<uint8_t> payload;
    bool operator==(const Message&) const = default;
};

enum class DecodeError : uint8_t {
    kNone,
    kSubnegotiationTooLong,  // more than kMaxSubnegotiation payload bytes
    kMalformed,              // IAC inside a subnegotiation followed by neither IAC nor SE
};

class Decoder {
  public:
    // No subnegotiation of this protocol is near this long; a longer one is a fault of the
    // peer, and buffering it would let the peer take any amount of memory.
    static constexpr size_t kMaxSubnegotiation = 256;

    // Decodes bytes, which may end anywhere (inside an IAC sequence too): data bytes go
    // to data, complete messages to messages, in the order they came. False once the
    // stream is malformed; from then on nothing more is decoded.
    bool Feed(std::span<const uint8_t> bytes, std::vector<uint8_t>* data,
              std::vector<Message>* messages);

    bool Failed() const { return m_error != DecodeError::kNone; }
    DecodeError Error() const { return m_error; }
    // True while the stream stands inside an IAC sequence or a subnegotiation.
    bool InsideSequence() const { return m_state != State::kData; }

  private:
    enum class State : uint8_t { kData, kIac, kVerb, kSbOption, kSb, kSbIac };
    State m_state = State::kData;
    uint8_t m_verb = 0;
    Message m_sub;
    DecodeError m_error = DecodeError::kNone;
};

// ---- COM-PORT subnegotiation payloads.

struct ComPortMessage {
    ComPortCommand command = ComPortCommand::kSignature;
    bool fromServer = false;  // the code was command + kServerOffset
    uint32_t value = 0;       // the baud rate, or the one-byte value; 0 when there is none
    std::string text;         // SIGNATURE's text
    bool operator==(const ComPortMessage&) const = default;
};

// The COM-PORT message of a subnegotiation payload (the bytes after the option), or
// nothing when it is malformed: an unknown code, or a value of the wrong length.
std::optional<ComPortMessage> ParseComPort(std::span<const uint8_t> payload);

}  // namespace posbench::comm::telnet
