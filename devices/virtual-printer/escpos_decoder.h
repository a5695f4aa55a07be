#pragma once
// Splits an ESC/POS byte stream into commands. Bytes may arrive in any pieces; a
// command is given out once all of its bytes are in. Lengths come from the command
// table; unknown commands come out as kUnknown and never stop the stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/virtual-printer/escpos_command.h"

namespace posbench::vprinter {

class EscPosDecoder {
  public:
    // A text run is given out in pieces of at most this many bytes.
    static constexpr size_t kMaxTextRun = 512;
    // A command that declares more bytes than this is given out with its first bytes
    // only; the rest of it is read and dropped, so it cannot fill the memory.
    static constexpr size_t kMaxCommandBytes = size_t{4} << 20;

    // Takes the next bytes; appends every command they complete.
    void Feed(const uint8_t* data, size_t size, std::vector<Command>& out);
    // Gives out a text run that is still open (the stream went quiet).
    void FlushText(std::vector<Command>& out);
    // The stream ended: gives out everything pending, an unfinished command as incomplete.
    void Finish(std::vector<Command>& out);

    size_t BytesSeen() const { return m_offset + m_pending.size(); }

  private:
    // Decodes commands from the front of m_pending; stops at an unfinished one.
    void Drain(std::vector<Command>& out, bool flushText, bool final);

    std::vector<uint8_t> m_pending;
    size_t m_offset = 0;   // stream offset of m_pending[0]
    size_t m_discard = 0;  // bytes of an oversized command still to drop
};

}  // namespace posbench::vprinter
