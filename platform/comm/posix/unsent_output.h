#pragma once
// A socket's close delivers what is still queued, where a serial line's close drops its
// unsent output: so the tail of a job that failed would still reach the printer.

namespace posbench::comm {

// Makes the coming close of the connected socket fd reset the connection when bytes are
// still queued that the peer has not acknowledged, so they never reach it; a socket
// with nothing queued closes as usual.
void DropUnsentAtClose(int fd);

}  // namespace posbench::comm
