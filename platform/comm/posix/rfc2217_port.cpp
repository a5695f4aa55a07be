#include "platform/comm/posix/rfc2217_port.h"

#include <poll.h>

#include <cerrno>
#include <memory>

#include "platform/comm/posix/comm_handle.h"
#include "platform/comm/posix/dcb_termios.h"
#include "platform/comm/posix/last_error.h"
#include "platform/comm/posix/network_target_claim.h"
#include "platform/comm/posix/rfc2217_session.h"
#include "platform/comm/posix/transport.h"
#include "platform/comm/posix/unsent_output.h"

namespace posbench::comm {
namespace {

using namespace telnet;
using Io = Rfc2217Session::Io;

BOOL Fail(int error) {
    SetLastErrorFromNetworkErrno(error);
    return FALSE;
}

// The failure for a session call that gave kHungUp or kFailed.
BOOL FailFrom(Io result) {
    return Fail(result == Io::kHungUp ? ECONNRESET : errno);
}

enum class Await { kDone, kDeadline, kHungUp, kFailed };

// Receives and sends until done() holds, the server goes, or the deadline passes.
template <typename Done>
Await AwaitServer(CommHandle& record, Rfc2217Session& session, int64_t deadline, Done done) {
    for (;;) {
        const Io exchanged = session.Exchange();
        if (exchanged == Io::kHungUp) return Await::kHungUp;
        if (exchanged == Io::kFailed) return Await::kFailed;
        if (done()) return Await::kDone;
        const short events = session.OutboxEmpty() ? POLLIN : POLLIN | POLLOUT;
        switch (WaitForDevice(record.fd, events, record.timer, deadline)) {
            case WaitResult::kReady:
            case WaitResult::kHungUp:  // the next round reads the end
                break;
            case WaitResult::kDeadline:
                return Await::kDeadline;
            case WaitResult::kFailed:
                return Await::kFailed;
        }
    }
}

BOOL FailAwait(Await result, int timeoutError) {
    switch (result) {
        case Await::kHungUp:
            return Fail(ECONNRESET);
        case Await::kDeadline:
            return Fail(timeoutError);
        default:
            return Fail(errno);
    }
}

// The protocol's parity and stop-size codes against the DCB's, by index.
constexpr uint8_t kParityCodes[] = {kParityNone, kParityOdd, kParityEven, kParityMark,
                                    kParitySpace};
constexpr uint8_t kStopCodes[] = {kStopOne, kStopOneAndHalf, kStopTwo};

template <size_t N>
bool DcbCode(const uint8_t (&codes)[N], uint8_t code, BYTE* out) {
    for (size_t i = 0; i < N; ++i) {
        if (codes[i] == code) {
            *out = static_cast<BYTE>(i);
            return true;
        }
    }
    return false;
}

bool CloseEnough(uint32_t asked, uint32_t held) {
    const uint64_t difference = asked > held ? asked - held : held - asked;
    return difference * 100 <= uint64_t{asked} * 3;
}

bool TookLine(const RemoteLine& wanted, const RemoteLine& held) {
    return CloseEnough(wanted.baud, held.baud) && wanted.dataSize == held.dataSize &&
           wanted.parity == held.parity && wanted.stopSize == held.stopSize &&
           wanted.flow == held.flow;
}

class Rfc2217Port : public Transport {
  public:
    Rfc2217Port(std::unique_ptr<NetworkTargetClaim> claim, int fd)
        : m_claim(std::move(claim)), m_session(fd) {}

    Rfc2217Session& Session() { return m_session; }

    // Answers that came late count too.
    BOOL GetState(CommHandle& handle, DCB* dcb) override;
    // Sends every setting and compares the acknowledgements with what was asked.
    BOOL SetState(CommHandle& handle, const DCB& dcb) override;
    // Modem lines and break; sent without waiting for an answer.
    BOOL Escape(CommHandle& handle, DWORD function) override;
    // What was received and what the socket holds now.
    Drain Take(CommHandle& handle, BYTE* buffer, DWORD count, DWORD* got) override;
    // Bytes are held back while the server reports CTS low and the line uses the RTS/CTS
    // handshake.
    BOOL Write(CommHandle& handle, const BYTE* bytes, DWORD count, int64_t deadline,
               DWORD* done) override;
    // Sends what is still queued, as far as the socket takes it at once; after a write that
    // did not finish, drops its tail instead.
    void Close(CommHandle& handle) override;

  private:
    std::unique_ptr<NetworkTargetClaim> m_claim;
    Rfc2217Session m_session;
    bool m_writeUnfinished = false;  // the last write failed before all of it was sent
};

}  // namespace

Drain Rfc2217Port::Take(CommHandle&, BYTE* buffer, DWORD count, DWORD* got) {
    Rfc2217Session& session = m_session;
    session.Flush();
    for (;;) {
        *got += static_cast<DWORD>(session.TakeData(buffer + *got, count - *got));
        if (*got == count) return Drain::kFull;
        switch (session.Receive()) {
            case Io::kIdle:
                return Drain::kMore;
            case Io::kProgress:
                break;
            case Io::kHungUp:
                return Drain::kHungUp;
            case Io::kFailed: {
                // The data that came before the fault is still the caller's.
                SetLastErrorFromErrno(errno);
                *got += static_cast<DWORD>(session.TakeData(buffer + *got, count - *got));
                return Drain::kFailed;
            }
        }
    }
}

BOOL Rfc2217Port::Write(CommHandle& record, const BYTE* bytes, DWORD count, int64_t deadline,
                        DWORD* done) {
    Rfc2217Session& session = m_session;
    m_writeUnfinished = true;
    for (;;) {
        // Incoming notices first: the server may have lowered or raised CTS.
        const Io exchanged = session.Exchange();
        if (exchanged == Io::kHungUp || exchanged == Io::kFailed) return FailFrom(exchanged);
        const bool held = session.Acknowledged().flow == kControlFlowHardware && session.CtsLow();
        if (*done < count && session.OutboxEmpty() && !held) {
            const long taken = session.SendData(bytes + *done, count - *done);
            if (taken < 0) return session.HungUp() ? Fail(ECONNRESET) : Fail(errno);
            *done += static_cast<DWORD>(taken);
        }
        if (*done == count && session.OutboxEmpty()) {
            m_writeUnfinished = false;
            return TRUE;
        }
        short events = POLLIN;
        if (!session.OutboxEmpty() || !held) events |= POLLOUT;
        switch (WaitForDevice(record.fd, events, record.timer, deadline)) {
            case WaitResult::kReady:
            case WaitResult::kHungUp:  // the next round reads the end
                break;
            case WaitResult::kDeadline:
                SetLastErrorWithErrno(ERROR_SEM_TIMEOUT, ETIMEDOUT);
                return FALSE;
            case WaitResult::kFailed:
                return Fail(errno);
        }
    }
}

BOOL Rfc2217Port::GetState(CommHandle& record, DCB* dcb) {
    Rfc2217Session& session = m_session;
    session.ReceiveAll();
    const RemoteLine& line = session.Acknowledged();
    DCB state = record.record;
    state.BaudRate = line.baud;
    state.ByteSize = line.dataSize;
    DcbCode(kParityCodes, line.parity, &state.Parity);
    DcbCode(kStopCodes, line.stopSize, &state.StopBits);
    const bool hardware = line.flow == kControlFlowHardware;
    const bool software = line.flow == kControlFlowXonXoff;
    state.fOutxCtsFlow = hardware ? 1 : 0;
    if (hardware) {
        state.fRtsControl = RTS_CONTROL_HANDSHAKE;
    } else if (state.fRtsControl == RTS_CONTROL_HANDSHAKE) {
        state.fRtsControl = RTS_CONTROL_ENABLE;
    }
    state.fOutX = software ? 1 : 0;
    state.fInX = software ? 1 : 0;
    *dcb = state;
    return TRUE;
}

BOOL Rfc2217Port::SetState(CommHandle& record, const DCB& dcb) {
    // The same refusals as a local line: the DCB must make sense as a UART's settings.
    DWORD refusal = ERROR_SUCCESS;
    if (!IsPossibleLine(dcb, &refusal)) {
        SetLastError(refusal);
        return FALSE;
    }
    const bool hardware = (dcb.fOutxCtsFlow & 1) && dcb.fRtsControl == RTS_CONTROL_HANDSHAKE;
    const bool outX = dcb.fOutX & 1, inX = dcb.fInX & 1;
    // The option sets XON/XOFF for both directions at once.
    if (outX != inX || (outX && hardware)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    RemoteLine wanted;
    wanted.baud = dcb.BaudRate;
    wanted.dataSize = dcb.ByteSize;
    wanted.parity = kParityCodes[dcb.Parity];
    wanted.stopSize = kStopCodes[dcb.StopBits];
    wanted.flow = hardware ? kControlFlowHardware : outX ? kControlFlowXonXoff : kControlFlowNone;

    Rfc2217Session& session = m_session;
    const RemoteLine before = session.Acknowledged();
    session.SendLine(wanted);
    const Await answered =
        AwaitServer(record, session, DeadlineAfter(MonotonicNow(), kAnswerMilliseconds),
                    [&] { return (session.Awaiting() & kAnswerLine) == 0; });
    if (answered == Await::kHungUp || answered == Await::kFailed) {
        return FailAwait(answered, ETIMEDOUT);
    }
    if (answered == Await::kDone && TookLine(wanted, session.Acknowledged())) {
        record.record = dcb;
        return TRUE;
    }
    // Put back what was there; the server's answers to that come in later.
    session.SendLine(before);
    session.Flush();
    session.AssumeLine(before);
    if (answered == Await::kDeadline) return Fail(ETIMEDOUT);
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL Rfc2217Port::Escape(CommHandle&, DWORD function) {
    uint8_t value = 0;
    switch (function) {
        case SETDTR:
            value = kControlDtrOn;
            break;
        case CLRDTR:
            value = kControlDtrOff;
            break;
        case SETRTS:
            value = kControlRtsOn;
            break;
        case CLRRTS:
            value = kControlRtsOff;
            break;
        case SETBREAK:
            value = kControlBreakOn;
            break;
        case CLRBREAK:
            value = kControlBreakOff;
            break;
        case SETXOFF:
        case SETXON:
            SetLastError(ERROR_NOT_SUPPORTED);
            return FALSE;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
    Rfc2217Session& session = m_session;
    if (session.HungUp()) return Fail(ECONNRESET);
    session.SetControl(value);
    // Not waiting for an answer: some servers never give one for DTR or RTS.
    const Io sent = session.Flush();
    if (sent == Io::kHungUp || sent == Io::kFailed) return FailFrom(sent);
    return TRUE;
}

void Rfc2217Port::Close(CommHandle& handle) {
    // The socket's queue after a successful write is that write's, handed over as a
    // serial driver takes its bytes, and is delivered.
    if (m_writeUnfinished) {
        DropUnsentAtClose(handle.fd);
        return;
    }
    m_session.Flush();
}

bool OpenNetworkPort(CommHandle& record, const std::string& target) {
    const auto address = ParseNetworkPortTarget(target);
    if (!address) return Fail(ENOENT);
    auto claim = ClaimAndConnect(record, *address, target);
    if (!claim) return FALSE;
    auto port = std::make_unique<Rfc2217Port>(std::move(claim), record.fd);
    Rfc2217Session& session = port->Session();

    session.StartNegotiation();
    const Await agreed =
        AwaitServer(record, session, DeadlineAfter(MonotonicNow(), kNegotiateMilliseconds),
                    [&] { return session.ComPortAccepted() || session.ComPortRefused(); });
    if (agreed == Await::kDone && session.ComPortRefused()) return Fail(EPROTONOSUPPORT);
    // Silence is a time-out; a server that talks but never agrees does not know the option.
    if (agreed != Await::kDone) {
        return FailAwait(agreed, session.ReceivedAnything() ? EPROTONOSUPPORT : ETIMEDOUT);
    }

    session.SetModemStateMask(kModemCd | kModemDsr | kModemCts | kModemDeltaCd | kModemDeltaDsr |
                              kModemDeltaCts);
    session.SetLineStateMask(0);
    session.PurgeReceived();
    session.AskLine();
    const Await answered =
        AwaitServer(record, session, DeadlineAfter(MonotonicNow(), kAnswerMilliseconds),
                    [&] { return session.Awaiting() == 0; });
    if (answered == Await::kHungUp || answered == Await::kFailed) {
        return FailAwait(answered, ETIMEDOUT);
    }
    // A server that does not answer the purge has its input dropped here; settings it
    // does not report keep their defaults.
    if (session.Awaiting() & kAnswerPurge) session.DropData();
    record.transport = std::move(port);
    return true;
}

}  // namespace posbench::comm
