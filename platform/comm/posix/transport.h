#pragma once
// What one kind of port does behind a HANDLE. The calls of platform/comm/comm.h check
// their arguments and run the time-out rules; the transport moves the bytes, keeps the
// line and drops what is left at the close. Each kind opens through its own Open...
// function, which gives the handle its descriptor, timerfd and transport.
#include <cstdint>

#include "platform/comm/comm.h"
#include "platform/comm/posix/deadline_wait.h"

namespace posbench::comm {

struct CommHandle;

class Transport {
  public:
    Transport() = default;
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;
    virtual ~Transport() = default;

    virtual BOOL GetState(CommHandle& handle, DCB* dcb) = 0;
    // Takes all of dcb or changes nothing.
    virtual BOOL SetState(CommHandle& handle, const DCB& dcb) = 0;
    // EscapeCommFunction: the modem lines, break and output flow.
    virtual BOOL Escape(CommHandle& handle, DWORD function) = 0;

    // ReadFile's source: what the port holds now, without waiting; on kFailed the last
    // error is set.
    virtual Drain Take(CommHandle& handle, BYTE* buffer, DWORD count, DWORD* got) = 0;
    // WriteFile's bytes until they have left, or until deadline (CLOCK_MONOTONIC), when it
    // fails with ERROR_SEM_TIMEOUT and *done counts what went. Other failures set the last
    // error to what the port gave.
    virtual BOOL Write(CommHandle& handle, const BYTE* bytes, DWORD count, int64_t deadline,
                       DWORD* done) = 0;

    // The status byte of a printer-class port (GetPrinterPortStatus); other ports have
    // none.
    virtual BOOL PrinterStatus(CommHandle&, BYTE*) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }

    // Runs before the handle's descriptors close: what was not delivered is dropped, and
    // what the port holds is let go.
    virtual void Close(CommHandle& handle) = 0;
};

}  // namespace posbench::comm
