#pragma once
// A port whose bytes go through the handle's own descriptor, read and written without
// blocking: a terminal, or a socket standing for one. A write ends when the output
// queue has emptied (output_drain.h), as on a serial line.
#include <sys/types.h>

#include "platform/comm/posix/transport.h"

namespace posbench::comm {

class DescriptorTransport : public Transport {
  public:
    Drain Take(CommHandle& handle, BYTE* buffer, DWORD count, DWORD* got) override;
    BOOL Write(CommHandle& handle, const BYTE* bytes, DWORD count, int64_t deadline,
               DWORD* done) override;

  protected:
    // One non-blocking write, as write(2) gives it.
    virtual ssize_t Put(int fd, const BYTE* bytes, DWORD count);
    // Sets the last error for errno value error and gives FALSE.
    virtual BOOL Fail(int error);
    // The errno that the other end hanging up reads as.
    virtual int HangUpError() const;
};

}  // namespace posbench::comm
