#pragma once
// One connection to a network serial port that speaks the Telnet COM-PORT option: the
// option negotiation, the line settings the server acknowledged, its modem lines, the
// received data not yet read, and what waits to be sent. Every socket call here is
// non-blocking; the waiting is the caller's, on the same poll and timerfd engine as a
// local device.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/comm/telnet_com_port.h"

namespace posbench::comm {

// The line as the server holds it, in the protocol's own codes.
struct RemoteLine {
    uint32_t baud = 9600;
    uint8_t dataSize = 8;
    uint8_t parity = telnet::kParityNone;
    uint8_t stopSize = telnet::kStopOne;
    uint8_t flow = telnet::kControlFlowNone;
    bool operator==(const RemoteLine&) const = default;
};

// Answers a request waits for, as bits.
enum Answer : unsigned {
    kAnswerBaud = 1,
    kAnswerDataSize = 2,
    kAnswerParity = 4,
    kAnswerStopSize = 8,
    kAnswerFlow = 16,
    kAnswerPurge = 32,
    kAnswerLine = 31,
};

class Rfc2217Session {
  public:
    enum class Io { kIdle, kProgress, kHungUp, kFailed };

    // fd is the connected socket, owned by the caller.
    explicit Rfc2217Session(int fd) : m_fd(fd) {}

    // Asks for BINARY and SUPPRESS-GO-AHEAD both ways and offers the COM-PORT option.
    void StartNegotiation();
    bool ComPortAccepted() const { return m_usComPort; }
    bool ComPortRefused() const { return m_comPortRefused; }
    bool ReceivedAnything() const { return m_receivedAnything; }

    // Queue COM-PORT commands. The line ones expect answers (Awaiting()).
    void AskLine();
    void SendLine(const RemoteLine& line);
    void SetModemStateMask(uint8_t mask);
    void SetLineStateMask(uint8_t mask);
    void PurgeReceived();
    void SetControl(uint8_t value);
    unsigned Awaiting() const { return m_awaiting; }

    const RemoteLine& Acknowledged() const { return m_acknowledged; }
    void AssumeLine(const RemoteLine& line) { m_acknowledged = line; }

    // CTS as the server last reported it. A server that has reported no line at all
    // high, and no change, may have no modem lines to report (ser2net serving a
    // pseudo-terminal sends 0 once): until it reports one, CTS counts as high.
    bool CtsLow() const { return m_modemKnown && !(m_modemState & telnet::kModemCts); }
    uint8_t ModemState() const { return m_modemState; }

    // Sends what is queued as far as the socket takes it. kFailed leaves errno set.
    Io Flush();
    bool OutboxEmpty() const { return m_outbox.empty(); }
    // Sends data bytes, escaped, as far as the socket takes them, once the queue is out;
    // gives how many were taken (the rest of a half-sent escape is queued), or -1 with
    // errno set.
    long SendData(const uint8_t* bytes, size_t count);

    // One non-blocking read of the socket, decoded: data is kept for TakeData, messages
    // are answered. kIdle when nothing was there. kFailed (errno set) on a broken stream.
    Io Receive();
    // Receives until the socket has nothing more (or a bounded number of rounds).
    Io ReceiveAll();
    // ReceiveAll, then Flush: kHungUp or kFailed from either, else kProgress.
    Io Exchange();
    size_t TakeData(uint8_t* buffer, size_t count);
    bool HasData() const { return m_dataStart < m_data.size(); }
    void DropData();

    // True once the stream was found broken; the connection is shut down then.
    bool Broken() const { return m_broken; }
    bool HungUp() const { return m_hungUp; }

  private:
    struct Option {
        bool enabled = false;
        bool asked = false;
    };
    void Queue(const std::vector<uint8_t>& bytes);
    void QueueComPortByte(telnet::ComPortCommand command, uint8_t value);
    void Negotiate(uint8_t verb, uint8_t option);
    static void Asked(Option& side, uint8_t option, uint8_t yes, uint8_t no,
                      std::vector<uint8_t>& out);
    static void Stopped(Option& side, uint8_t option, uint8_t no, std::vector<uint8_t>& out);
    void HandleComPort(const std::vector<uint8_t>& payload);
    Io Fail(int error);
    static bool Acceptable(uint8_t option);

    int m_fd;
    telnet::Decoder m_decoder;
    std::vector<uint8_t> m_outbox;
    std::vector<uint8_t> m_data;
    size_t m_dataStart = 0;
    Option m_us[256];    // options we perform (WILL)
    Option m_them[256];  // options the server performs
    bool m_usComPort = false;
    bool m_comPortRefused = false;
    bool m_receivedAnything = false;
    unsigned m_awaiting = 0;
    RemoteLine m_acknowledged;
    uint8_t m_modemState = 0;
    bool m_modemKnown = false;
    bool m_broken = false;
    bool m_hungUp = false;
};

}  // namespace posbench::comm
