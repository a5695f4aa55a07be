#pragma once
// Closes a serial device without waiting for output it never sent.

namespace posbench::comm {

// Closes fd; a terminal's output queue is flushed first. A USB serial driver keeps what it
// already handed to the adapter out of reach of the flush, and its close then waits up
// to 30 s for that to drain (a printer that is off never takes it), and sends it if the
// printer comes back meanwhile. That wait gives way to a signal, after which the
// driver's close drops the rest: so the thread is signalled until the close returns.
void CloseDroppingOutput(int fd);

}  // namespace posbench::comm
