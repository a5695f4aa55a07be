#pragma once
// A port on the network behind one of our own handles: a connected TCP socket with the
// time-out rules of ReadFile and WriteFile (platform/comm/comm.h), and the line record
// that GetCommState and SetCommState keep. Windows has no such device, so this program
// speaks to the socket itself. A subclass may stand between the bytes on the wire and
// the bytes the caller sees (a protocol around the data).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/comm/comm_records.h"

namespace posbench::comm::win32 {

using NetworkClock = std::chrono::steady_clock;

// What a wait for the socket gave.
enum class SocketWait { kReady, kTimedOut, kFailed };

class SocketPort {
  public:
    // socket is a connected, non-blocking socket that the port owns from now on.
    explicit SocketPort(std::uintptr_t socket);
    virtual ~SocketPort();
    SocketPort(const SocketPort&) = delete;
    SocketPort& operator=(const SocketPort&) = delete;

    // The calls, with the results and last errors of comm.h. One difference: Windows
    // does not tell how much of what the socket took has reached the peer, so a write
    // counts the bytes the socket took as written.
    int32_t Read(void* buffer, uint32_t count, uint32_t* read);
    int32_t Write(const void* buffer, uint32_t count, uint32_t* written);
    int32_t GetState(DCB* dcb) const;
    virtual int32_t SetState(const DCB& dcb);
    virtual int32_t Escape(uint32_t function);
    const COMMTIMEOUTS& Timeouts() const { return m_timeouts; }
    void SetTimeouts(const COMMTIMEOUTS& timeouts) { m_timeouts = timeouts; }
    // Ends the connection. Bytes a failed write left unsent are dropped (the connection
    // is reset), as a serial port's close drops its output queue: a job reported as
    // failed must never print its tail later.
    void Close();

  protected:
    // Bytes for the caller: up to room of them in out, taken from what the socket has
    // now. Returns the count (0 when nothing is there yet), or -1 once the peer has
    // closed its end, or -2 on a failure (last error set). The default takes them raw.
    virtual int TakeInput(std::uint8_t* out, std::size_t room);
    // Sends all of bytes, whatever the time-outs, within deadline; false with the last
    // error set. For a protocol's own messages.
    bool SendAll(const std::vector<std::uint8_t>& bytes, NetworkClock::time_point deadline);
    // Receives what the socket has now into out (appended): the count, -1 at the
    // peer's end, -2 on a failure (last error set).
    int ReceiveRaw(std::vector<std::uint8_t>& out);
    // Waits until the socket can be read (or written) or deadline passes; no deadline
    // when forever.
    SocketWait WaitFor(bool forWriting, NetworkClock::time_point deadline, bool forever) const;
    // How a caller's data goes on the wire (a protocol escapes some bytes).
    virtual std::vector<std::uint8_t> Encode(const std::uint8_t* data, std::size_t count);

    DCB m_record;

  private:
    // One non-blocking receive into out: as ReceiveRaw.
    int ReceiveInto(std::uint8_t* out, std::size_t room);
    int32_t SendTimed(const std::uint8_t* bytes, std::size_t count, uint32_t* sent);

    std::uintptr_t m_socket;
    COMMTIMEOUTS m_timeouts;
    bool m_peerGone = false;
    bool m_unsent = false;  // a write ended before all its bytes were taken
};

// Sets the thread's last error to code, with the socket error behind it: the system's
// text for that error is what FormatMessageA then gives for code.
void SetNetworkError(uint32_t code, int socketError);

// The socket error behind the thread's last error code, or 0 when there is none.
int NetworkErrorBehind(uint32_t code);

}  // namespace posbench::comm::win32
