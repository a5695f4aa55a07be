#pragma once
// Opens the X display for FLTK, the way fl_open_display() does, but returns false
// where FLTK would exit because there is no display. One connection serves both the
// question and the windows: a second handshake with the server costs milliseconds at
// start-up, and a probe that closed its own connection first could leave the server
// without clients, which then resets and refuses the next connection for a moment.
namespace posbench::ui::fltk {
bool OpenDisplay();
}
