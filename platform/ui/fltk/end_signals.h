#pragma once
// SIGTERM, SIGINT and SIGHUP end a program as its Exit does: the dialog that runs is
// cancelled (the tools' Cancel closes the port, which releases its lock), then the one
// under it, until the main dialog ends. The signal itself only wakes the event loop, so
// the cancel runs on the user-interface thread between two events, never in the middle
// of a call on the port. A second signal while the program ends ends it at once.
namespace posbench::ui::fltk {

// Starts watching for the signals; the event loop then notices them.
void WatchEndSignals();

// True once one of the signals has come.
bool EndRequested();

}  // namespace posbench::ui::fltk
