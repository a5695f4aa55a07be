/*
 * Indexed by the control code itself, so the order matters: entry 0x03 is " ETX" and 0x1B is "
 * ESC".
 */
#include "scale/control_char_names.h"

const char* const ControlCharNames[32] = {
    " NUL", " SOH", " STX", " ETX", " EOT", " ENG", " ACK", " BEL",  //
    " BS",  " HT",  " LF",  " VT",  " FF",  " CR",  " SO",  " SI",   //
    " DLE", " DC1", " DC2", " DC3", " DC4", " NAK", " SYN", " ETB",  //
    " CAN", " EM",  " SUB", " ESC", " FS",  " GS",  " RS",  " VS",
};
