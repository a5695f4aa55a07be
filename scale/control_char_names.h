#pragma once
// The names of the control codes 0x00 to 0x1F as the verbose view shows them, each
// with one leading blank. The texts are the tool's own, " ENG" and " VS" included.

extern const char* const ControlCharNames[32];
