#pragma once
// The words the line-configuration boxes use for the DCB's parity and stop-bit codes.
#include "platform/base/win_types.h"

// None, Odd, Even, Mark, Space; "Not Defined" for any other code.
const char* ParityName(BYTE parity);
// "1 stop bit", "1.5 stop bit", "2 stop bit"; "Not Defined" for any other code.
const char* StopBitsName(BYTE stopBits);
